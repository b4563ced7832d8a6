/* A program written for the first library: only its header, linked to the
 * second library. Without a printer the entries answer as that library's
 * callers expect: 0 for not done, the fixed answers, -99 for a refusal.
 * The library reads "CONVERSOR.ini" as it loads, before main: the caller
 * writes one whose PORTA names a device that doesn't exist. */
#include <stdio.h>
#include <string.h>

#include "KV410DLL.h"

static int falhas = 0;

static void confere(const char* nome, int obtido, int esperado) {
  if (obtido != esperado) {
    printf("%s: %d, expected %d\n", nome, obtido, esperado);
    ++falhas;
  }
}

int main(void) {
  char texto[] = "Texto\n";
  char saida[16];
  confere("KV410_iImprimirTexto", KV410_iImprimirTexto(texto), 0);
  confere("KV410_iImprimirTexto(NULL)", KV410_iImprimirTexto(NULL), -99);
  confere("KV410_iAcionarGaveta", KV410_iAcionarGaveta(), 0);
  confere("KV410_rConsultaStatusImpressora", KV410_rConsultaStatusImpressora(1, 1, saida), 0);
  confere("KV410_rConsultaStatusImpressora(9)", KV410_rConsultaStatusImpressora(9, 1, saida), -99);
  confere("KV410_ModeloImpressora", KV410_ModeloImpressora(saida), 0);
  confere("KV410_regEnterFinal", KV410_regEnterFinal("1"), 1);
  confere("KV410_regModoGaveta", KV410_regModoGaveta(), 1);
  confere("KV410_regVelocidade", KV410_regVelocidade(), 0);
  confere("KV410_fecharPorta", KV410_fecharPorta(), 1);
  confere("KV410_iImprimirBMPMemoria", KV410_iImprimirBMPMemoria(), 0);
  {
    char bmp[] = "logo.bmp";
    char xml[] = "<CFe><infCFe Id=\"CFe1\"></infCFe></CFe>";
    char token[] = "000001";
    char csc[] = "CSC-DE-TESTE";
    confere("KV410_iImprimirBMP", KV410_iImprimirBMP(bmp), 0);
    confere("KV410_iImprimirBMP(NULL)", KV410_iImprimirBMP(NULL), -99);
    confere("KV410_iImprimirImagem", KV410_iImprimirImagem(bmp), 0);
    confere("KV410_iImprimirXMLString", KV410_iImprimirXMLString(xml, NULL, NULL, 0, token, csc, 2, true), 0);
    confere("KV410_iImprimirXMLString(vias 3)", KV410_iImprimirXMLString(xml, NULL, NULL, 0, token, csc, 3, true), -99);
    confere("KV410_iImprimirXML(NULL)", KV410_iImprimirXML(NULL, NULL, NULL, 0, token, csc, 2, false), -99);
  }
  KV410_setSize_Qrcode(5);
  return falhas == 0 ? 0 : 1;
}
