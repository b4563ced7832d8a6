#pragma once
// The process-wide configuration record and its holder. Every part of the
// library reads the fields of MasterController::getInstance()->cfg directly.

// Text fields are fixed-width: a full field carries no terminator, so read
// them with at most their width (strnlen, "%.*s").
struct CFG {
  int PORTA;                     // index in Portslinux (serial) or usblinux (USB)
  int VELOCIDADE;                // index in Velocidades, 0 = "DETECTAR"
  int TAMANHO_QRCODE;
  int MSG_APROVEITAMENTO_ICMS;
  char ENTERAUTOMATICO;          // '0' / '1'
  char ENTER_ALINHAMENTO;        // '0' / '1'
  char CODEPAGE_AUTOMATICO;      // '0' / '1'
  char MODO_GAVETA;              // not stored in the file
  char LINHAS_GUILHOTINA[4];     // not stored in the file
  char TABULACAO[20];
  char LOG;                      // 's', 'S' or '1' switches logging on
  char METODO_DE_COMUNICACAO[10];  // "SERIAL", "USB" or "ETHERNET"
  char IP_E_PORTA[26];
  char ALTURA_CABECALHO[4];
  char CABECALHO[1000];
  char PATH_LOGO_XML[500];
  char GUILHOTINA_CUPOM[2];
  char GUILHOTINA_PDF[2];
  char TIMEOUT[8];
  char ESPACAMENTO_XML[2];
  char URL_CONSULTA[256];
  char WS_CONSULTA_QRCODE[256];
  char INFO_DETALHE_VENDA_NFCE[2];
  char VALOR_TRIBUTOS[2];
  char INFO_DETALHE_VENDA_SAT[2];
};

class MasterController {
 public:
  CFG cfg;

  // Created on the first call with every field at its reset value; never freed.
  static MasterController* getInstance();
  static MasterController* instance;

  // Loads "./CONVERSOR.ini" (creating it from the template when missing); 1.
  int lerArquivoINI();
  // Saves the record; 1 saved, 0 failed (logged).
  int salvarArquivoINI();
  // Writes the template to "./CONVERSOR.ini"; 1 written, 0 not.
  int criarArquivoINI();

 private:
  MasterController();
  MasterController(const MasterController&) = delete;
  MasterController& operator=(const MasterController&) = delete;
};
