#include "Tags/Codigo_de_barras/Codebar_Largura.h"

CodebarLargura::CodebarLargura()
    : CodebarMedida("sources/Tags/Codigo_de_barras/Codebar_Largura", "<largbarras>", "</largbarras>", 0x77,
                    "Codebar Largura: Iniciando", "Codebar Largura: Retornando bytes") {}

KV_DEFINE_TAG(CodebarLargura)
