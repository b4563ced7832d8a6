/*
 * Prints a BMP dithered, using the checks and the command builder inherited from Image, and turns
 * each outcome into a return code.
 */
#include "Imagem/ImagemColor.h"

#include "Protocol/ProtocolGeneric.h"
#include "RQ/PrinterController.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/Imagem/ImagemColor";
}

int ImagemColor::imprimeBitmapColor(char* path) {
  // The file is read before its name is checked, so an unreadable file without ".bmp" gives -8,
  // not -1.
  if (!checkPathFile(path)) {
    logTag(LogLevel::ERROR, SRC, "imprimeBitmapColor", __LINE__, "ImagemPB: Falha ao abrir arquivo de imagem.");
    return -8;
  }
  if (!checkExtensionFile(path)) {
    logTag(LogLevel::ERROR, SRC, "imprimeBitmapColor", __LINE__, "ImagemPB: Formato de arquivo inválido.");
    return -1;
  }
  GraphicsCommand cmd = command_GS8l(path);
  // Besides a failed conversion, an image less than 8 dots wide or high ends here.
  if (cmd.size == 0) {
    logTag(LogLevel::ERROR, SRC, "imprimeBitmapColor", __LINE__, "Erro ao coverter a imagem para tons de cinza.");
    return 0;
  }
  // The bytes go straight from cmd, which lives until the function returns; sendBuffer is not
  // used.
  const int r = PrinterController::getInstance()->send(reinterpret_cast<const char*>(cmd.bytes.data()), cmd.size);
  // Only bytes that went out count: a transport's -1 is a failure too.
  if (r > 0) {
    logTag(LogLevel::INFO, SRC, "imprimeBitmapColor", __LINE__,
           "ImagemColor->imprimeBitmapColor(): Bytes da imagem enviados !--200");
    Utils::sleep(50);
    return 1;
  }
  logTag(LogLevel::ERROR, SRC, "imprimeBitmapColor", __LINE__,
         "ImagemColor->imprimeBitmapColor(): Bytes da imagem nao foram enviados !");
  Utils::sleep(100);
  return 0;
}
