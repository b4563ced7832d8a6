/* Public interface of the second library (libTKDRX.so, soname libKV410.so).
 * Every name marked TKDRX_API is exported with C linkage and nothing else is:
 * the build makes the library's export list from these lines, so each
 * exported declaration stays on one line. */
#ifndef TKDRX_H
#define TKDRX_H

#define TKDRX_API __attribute__((visibility("default")))

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Configuration keys of "CONVERSOR.ini" ("BOBINA_XXMM" names the section of the configured paper width). */
TKDRX_API int DRX_LerParametroConfiguracaoDRX(const char* secao, const char* chave, char* saida, unsigned int tamanho);
TKDRX_API int DRX_AlterarParametroConfiguracaoDRX(const char* secao, const char* chave, const char* valor);

/* Printer detection block (40 bytes on 32-bit x86). */
typedef struct InformacoesImpressora {
  int32_t modelo;             /* 2 "KV-410", 1 "KV-210", -1 other, 0 not filled */
  const char* nomeModelo;
  const char* versaoFirmware;
  const char* reservado;
  const char* nomePorta;
  int32_t larguraImpressao;   /* dots */
  int32_t resolucao;          /* dots per inch */
  uint8_t indicadores;
  uint8_t livre[7];
  uint8_t estado[4];          /* as DRX_AtualizarEstadoOperacao writes it */
} InformacoesImpressora;

typedef void (*DRX_CallbackEventos)(void);

/* Status and detection. */
TKDRX_API int DRX_AtualizarEstadoOperacao(uint8_t* estado, unsigned int tamanho);
TKDRX_API int DRX_DetectarImpressora(InformacoesImpressora* info, unsigned int tamanho);
TKDRX_API void DRX_NotificarEventos(DRX_CallbackEventos callback);
TKDRX_API void DRX_EsperarPeloTerminoImpressao(void);

#ifdef __cplusplus
}
#endif

#endif
