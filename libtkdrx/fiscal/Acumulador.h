#pragma once
// Fixed-point amounts sit below both the XML model and the fiscal documents.
#include "misc/Acumulador.h"
