#pragma once
#include <vector>

#include "Imagem/BMP.h"
#include "Protocol/ProtocolGeneric.h"

// <ibmp>path</ibmp>: the BMP file at path as the current model prints images:
// GS 8 L graphics on types 0 and 4, ESC * 33 bands on types 1 and 3, GS v 0
// raster on type 2. The output block grows to hold an image and keeps its
// size. The closing keyword sends ESC @ to the printer at once.
class Tag_ibmp : public ProtocolTagGeneric {
 public:
  Tag_ibmp();
  ~Tag_ibmp() override;
  char* getBytes() override;
  char* getBytes2() override;

  char* Imp_bmp_KV410(BMP image);
  char* Imp_bmp_KV210(BMP image);

 private:
  // Copies the answer into mybytes, enlarging it first when needed.
  char* responderImagem(const char* bytes, size_t n, const char* funcao);

  std::vector<unsigned char> sequencia_;
  size_t capacidade_ = TAM_BYTES;
};
