#pragma once
// QR symbols for the model without a QR command: encoded with libqrencode
// and drawn as ESC * 33 bit-image bands (24 dots high, three bytes a column,
// the top dot in the most significant bit), each band ended by a line feed.
#include <qrencode.h>

#include <string>

class qrCode_HRD {
 public:
  // Printable width in dots, for the symbol and its alignment offset.
  static const int LARGURA = 576;

  // Encodes text and appends its bands to *out. 0 when the symbol was drawn;
  // 1 when it could not be encoded or is wider than the paper (nothing appended).
  int QRCodeEncodeString(char* text, int moduleSize, std::string* out, int ignored, int version, QRecLevel level,
                         QRencodeMode hint, bool caseSensitive);
  // Appends the symbol's bands: align 2 right, 3 centre, anything else left.
  // 0 drawn (also when the width in dots is 0); 1 null symbol or too wide.
  int QRCodePrintout(QRcode* symbol, int moduleSize, int align, std::string* out);

  // The symbol itself, for the caller to free with QRcode_free.
  QRcode* QRCodeEncodeStringPageMode(const char* text, int, int, int version, QRecLevel level, QRencodeMode hint,
                                     bool caseSensitive);
  void QRCodeEncodeData(char* data, int size, int, int version, QRecLevel level);
  int QRCodePrintModePage(QRcode*, int, int, std::string*);
};
