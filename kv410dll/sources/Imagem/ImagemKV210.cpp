#include "Imagem/ImagemKV210.h"

int ImagemKV210::KV210_SelectPDF_or_BMP(char*) { return -27; }
int ImagemKV210::imprimeBitmap_210(char*, int) { return -27; }
