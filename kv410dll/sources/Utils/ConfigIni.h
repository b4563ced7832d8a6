#pragma once
// "CONVERSOR.ini" through Boost.PropertyTree's INI parser, keys compared
// case-insensitively. The parser's exceptions stop here.
#include "RQ/MasterController.h"

// True when the file opens for reading.
bool checkFileExists(const char* path);
// Writes the built-in template over the file; 1 written, 0 not.
int createFileOfConfiguration(const char* path);
// Every stored field to its reset value; MODO_GAVETA and LINHAS_GUILHOTINA kept.
void cleanValues(CFG* cfg);
// The value of section.key when it exists and is shorter than size; else
// out is left empty.
void getValChave(const char* section, const char* key, char* out, unsigned size, const char* path);
// Replaces or adds section.key; 1 written, 0 when the file could not be
// parsed or written (it is then left as it was).
int setValChave(const char* section, const char* key, const char* value, const char* path);
// Loads the record: 1, or 0 when the file exists but could not be read or
// parsed (every field then at its absent-key value, the file untouched).
int CarregarINI(const char* path, CFG* cfg);
// Saves the record in one write; a missing file is first made from the
// template. 1 saved, 0 not.
int SalvarINI(const char* path, CFG* cfg);
