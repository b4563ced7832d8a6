#include "Tags/Cabecalho/Tag_cabecalho.h"

#include <cstring>

bool Cabecalho::ImpXml = false;
char Cabecalho::cabecalho_xml[Cabecalho::TAM_CABECALHO_XML] = {};

Cabecalho::Cabecalho() {
  definirTags("<cabecalho>", 11, "</cabecalho>", 12);
  memset(cabecalho_xml, 0, sizeof cabecalho_xml);
}

Cabecalho::~Cabecalho() {}

char* Cabecalho::getBytes() { return semSaida(); }

char* Cabecalho::getBytes2() { return semSaida(); }

int Cabecalho::getCommand(char*, const char*) { return 1; }
