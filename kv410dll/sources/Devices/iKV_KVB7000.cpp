/*
 * Hands ModeloBase the constants for type 2, with Janela images.
 */
#include "Devices/iKV_KVB7000.h"

iKV_KVB7000::iKV_KVB7000() : ModeloBase({2, 64, "<ln></ln>", "\x1D\x49\x01", "RX-7720", "\x1B\x74\x07", "KVB-7000", Imagens::Janela}) {}
