/*
 * All three answers are null, so the opening of this 11-character pair yields size 0.
 */
#include "Tags/Formatacao/Tag_dti.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_dti", "<dti></dti>", 11, "1", 0,
                              {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, false};
}

iDataAtual::iDataAtual() : TagFixa(FORMA) {}

KV_DEFINE_TAG(iDataAtual)
