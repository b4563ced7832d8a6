/*
 * Hands ModeloBase the constants for type 1, with KV210 images.
 */
#include "Devices/iKV_210.h"

iKV_210::iKV_210() : ModeloBase({1, 64, "<ln></ln>", "\x1D\x49\x10", "KV210", "\x1B\x74\x19", "KV-210", Imagens::KV210}) {}
