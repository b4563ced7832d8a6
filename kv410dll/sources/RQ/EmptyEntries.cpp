// Entries kept for callers of older versions: they touch neither lock,
// printer nor configuration.
#include "KV410DLL.h"

extern "C" {
int KV410_regLinhasGuilhotina(void) { return 0; }
int KV410_regModoGaveta(void) { return 1; }
int KV410_regVelocidade(void) { return 0; }
int KV410_rStatusGuilhotina(void) { return 1; }
int KV410_regPortaComunicacao(void) { return 0; }
int KV410_iConfigurarGuilhotina(void) { return 0; }
}
