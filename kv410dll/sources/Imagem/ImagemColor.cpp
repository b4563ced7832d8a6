#include "Imagem/ImagemColor.h"

int ImagemColor::imprimeBitmapColor(char*) { return -27; }
