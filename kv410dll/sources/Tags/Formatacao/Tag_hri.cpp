/*
 * Three null answers under one 11-character keyword: TagFixa's opening answer has size 0.
 */
#include "Tags/Formatacao/Tag_hri.h"

namespace {
const TagFixa::Forma FORMA = {"sources/Tags/Formatacao/Tag_hri", "<hri></hri>", 11, "1", 0,
                              {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, false};
}

iHoraAtual::iHoraAtual() : TagFixa(FORMA) {}

KV_DEFINE_TAG(iHoraAtual)
