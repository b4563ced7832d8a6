// The image operations the printer models reach. Image printing is not built
// yet: these answer -27 (the library cannot perform it) and send nothing;
// printing the stored image needs no image and is complete.
#include "Imagem/ImagemPB.h"

#include "RQ/PrinterController.h"

int ImagemPB::SelectPDF_or_BMP(char*) { return -27; }
int ImagemPB::iImprime_WindowsMode(char*) { return -27; }
int ImagemPB::Down_Bitmap(char*, int) { return -27; }

int ImagemPB::imprime_BitMap_Memoria() {
  static const char cmd[4] = {0x1C, 0x70, 0x01, 0x00};
  return PrinterController::getInstance()->sendImage(cmd, 4) > 0 ? 1 : 0;
}
