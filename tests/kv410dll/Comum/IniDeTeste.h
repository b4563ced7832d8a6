#pragma once
// "CONVERSOR.ini" as the tests write and read it: the template's keys with
// the few a test chooses.
#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <fstream>
#include <string>

namespace kvtest {

struct IniDeTeste {
  std::string porta = "/dev/ttyACM0";
  std::string velocidade = "115200";
  std::string codepageAutomatico = "0";
  std::string metodo = "SERIAL";
  std::string ipPorta = "NULL";
  std::string kv410Extra;  // more [KV410] keys, after IP_E_PORTA
  std::string sistema;     // a [SISTEMA] section, or nothing
  std::string extra;       // appended at the end

  void write() const {
    std::ofstream f("CONVERSOR.ini", std::ios::binary | std::ios::trunc);
    f << "[KV410]\n"
         "PORTA = "
      << porta << "\nVELOCIDADE = " << velocidade << "\nCODEPAGE_AUTOMATICO = " << codepageAutomatico
      << "\n"
         "ENTERAUTOMATICO = 0\n"
         "ENTER_ALINHAMENTO = 0\n"
         "TABULACAO = NULL\n"
         "METODO_DE_COMUNICACAO = "
      << metodo
      << "\n"
         "TAMANHO_QRCODE = 3\n"
         "IP_E_PORTA = "
      << ipPorta << "\n"
      << kv410Extra
      << "ALTURA_CABECALHO = 4\n"
         "CABECALHO = NULL\n"
         "PATH_LOGO_XML = NULL\n"
         "GUILHOTINA_PDF = 0\n"
         "GUILHOTINA_CUPOM = 1\n"
         "TIMEOUT = 30000\n"
         "ESPACAMENTO_XML = 4\n"
         "[NFCE]\n"
         "WS_CONSULTA_QRCODE = NULL\n"
         "URL_CONSULTA = NULL\n"
         "INFO_DETALHE_VENDA = NULL\n"
         "MSG_APROVEITAMENTO_ICMS=1\n"
         "[SAT]\n"
         "VALOR_TRIBUTOS=0\n"
         "INFO_DETALHE_VENDA = 1\n"
      << sistema << extra;
  }
};

// A key of "CONVERSOR.ini" as "SECTION.KEY"; "<absent>" when missing.
inline std::string iniValue(const std::string& path) {
  boost::property_tree::ptree t;
  boost::property_tree::read_ini("CONVERSOR.ini", t);
  return t.get<std::string>(path, "<absent>");
}

}  // namespace kvtest
