#include "RQ/PrinterController.h"

#include <cstring>
#include <string>

#include "Communication/Abstract_Printer.h"
#include "Communication/PrinterEthernet.h"
#include "Communication/PrinterSerial.h"
#include "Communication/PrinterUsb.h"
#include "KV410DLL.h"
#include "RQ/MasterController.h"
#include "Reg/Register.h"
#include "Status/ConsultaStatus.h"
#include "Utils/Log.h"
#include "Utils/Utils.h"

namespace {
const char* const SRC = "sources/RQ/PrinterController";
const char* const VERSAO = "00.02.00.10";

const char GS_I_1[3] = {0x1D, 0x49, 0x01};
const char GS_I_16[3] = {0x1D, 0x49, 0x10};
const char GS_I_67[3] = {0x1D, 0x49, 0x43};
const char ESC_ARROBA[2] = {0x1B, 0x40};

// Reply buffers: 20 characters of "0" fill and a terminator that no read
// reaches, so the texts searched in them always end.
const int REPLY = 20;
void fill(char (&buf)[REPLY + 1]) {
  memset(buf, '0', REPLY);
  buf[REPLY] = 0;
}
std::string whole(const char (&buf)[REPLY + 1]) { return std::string(buf, REPLY); }

const char* const MSG_CLEAR = "PrinterController::sendStatusKV410(): Comando clear buffer nao enviado.";
const char* const MSG_NOT_SENT = "PrinterController::sendStatusKV410: Comando de status nao enviado para KV410 - KV210 - KVB-7000.";
const char* const MSG_NO_REPLY =
    "PrinterController::sendStatusKV410: Resposta do comando de status nao recebido da KV410 - KV210 - KVB7000.Retorno Obtido= ";

std::string methodText() {
  const CFG& cfg = MasterController::getInstance()->cfg;
  return std::string(cfg.METODO_DE_COMUNICACAO, strnlen(cfg.METODO_DE_COMUNICACAO, sizeof cfg.METODO_DE_COMUNICACAO));
}
}  // namespace

PrinterController* PrinterController::instance = nullptr;
char PrinterController::commStatus = 0;

PrinterController* PrinterController::getInstance() {
  if (instance == nullptr) instance = new PrinterController();
  return instance;
}

PrinterController::PrinterController() : device(nullptr) {
  if (Type_Printer::GetInstance() == nullptr) MasterController::getInstance()->lerArquivoINI();
  log(LogLevel::INFO, SRC, "PrinterController", __LINE__, std::string("KV410DLL VERSAO: ") + VERSAO);
}

PrinterController::~PrinterController() {
  delete device;
  device = nullptr;
  instance = nullptr;
}

void PrinterController::setDevice(AbstractCommunicationPipe* p) {
  if (p != device) delete device;
  device = p;
}

int PrinterController::connectEthernet() {
  log(LogLevel::INFO, SRC, "connectEthernet", __LINE__, "Metodo de comunicao: ETHERNET.");
  if (device == nullptr) device = new PrinterEthernet();
  return device->startCommunication();
}

int PrinterController::connectUsb() {
  log(LogLevel::INFO, SRC, "connectUsb", __LINE__, "Metodo de comunicao: USB.");
  if (device == nullptr) device = new PrinterUsb();
  return device->startCommunication();
}

int PrinterController::connectSerial() {
  log(LogLevel::INFO, SRC, "connectSerial", __LINE__, "Metodo de comunicao: SERIAL.");
  if (device == nullptr) device = new PrinterSerial();
  return device->startCommunication();
}

int PrinterController::connect() {
  const std::string method = methodText();
  int r;
  if (method == "ETHERNET")
    r = connectEthernet();
  else if (method == "USB")
    r = connectUsb();
  else
    r = connectSerial();
  if (r != 1) {
    log(LogLevel::ERROR, SRC, "connect", __LINE__, "PrinterController::Connect() FALHA NA COMUNICACAO " + method);
    commStatus = 0;
    return r;
  }
  if (commStatus == 1) return 1;
  MasterController::getInstance()->salvarArquivoINI();
  if (!checkManufacturer()) return 0;
  configurePrinter();
  commStatus = 1;
  return 1;
}

int PrinterController::disconnect() {
  if (device == nullptr) return 0;
  return device->closeConnection();
}

int PrinterController::send(const char* data, int len) {
  if (device == nullptr) {
    connect();
    return 0;
  }
  return device->write_Image(data, len);
}

int PrinterController::sendImage(const char* data, int len) { return send(data, len); }

int PrinterController::receive(char* buf, int size) {
  if (device == nullptr) {
    connect();
    return 0;
  }
  return device->read_printer(buf, size);
}

int PrinterController::drain(char* buf, int size) {
  if (device == nullptr) {
    connect();
    return 0;
  }
  return device->discardInput(buf, size);
}

bool PrinterController::clearBuffer() {
  if (device == nullptr) return false;
  return device->write_printer(ESC_ARROBA, 2) != 0;
}

bool PrinterController::sendStatusKV410() {
  char buffer[REPLY + 1];
  fill(buffer);
  log(LogLevel::INFO, SRC, "sendStatusKV410", __LINE__, "Buscando Impressora.");
  if (device == nullptr || !clearBuffer()) {
    log(LogLevel::ERROR, SRC, "sendStatusKV410", __LINE__, MSG_CLEAR);
    return false;
  }
  if (device->write_printer(GS_I_1, 3) < 1) {
    log(LogLevel::ERROR, SRC, "sendStatusKV410", __LINE__, MSG_NOT_SENT);
    return false;
  }
  Utils::sleep(20);
  if (device->read_printer(buffer, REPLY) < 1) {
    log(LogLevel::ERROR, SRC, "sendStatusKV410", __LINE__, MSG_NO_REPLY + whole(buffer));
    return false;
  }
  log(LogLevel::INFO, SRC, "sendStatusKV410", __LINE__, "Uma Impressora foi detectada! Buscando o Modelo.");
  return Get_Modelo_();
}

bool PrinterController::Get_Modelo_() {
  static const char* const queries[3] = {GS_I_67, GS_I_16, GS_I_1};
  char buffer[REPLY + 1];
  fill(buffer);
  if (device == nullptr) return false;
  for (const char* q : queries) {
    if (!clearBuffer()) {
      log(LogLevel::ERROR, SRC, "Get_Modelo_", __LINE__, MSG_CLEAR);
      continue;
    }
    if (device->write_printer(q, 3) < 1) {
      log(LogLevel::ERROR, SRC, "Get_Modelo_", __LINE__, MSG_NOT_SENT);
      continue;
    }
    Utils::sleep(20);
    if (device->read_printer(buffer, REPLY) < 1) {
      log(LogLevel::ERROR, SRC, "Get_Modelo_", __LINE__, MSG_NO_REPLY + whole(buffer));
      continue;
    }
    // The whole reply: a name after a zero byte still counts.
    if (Type_Printer::GetInstance(whole(buffer)) != nullptr) {
      log(LogLevel::INFO, SRC, "Get_Modelo_", __LINE__, "PrinterController:: Classe instanciada = " + whole(buffer));
      return true;
    }
  }
  log(LogLevel::ERROR, SRC, "Get_Modelo_", __LINE__, "PrinterController::sendStatusKV410:: Nao foi possivel instanciar a classe.");
  return false;
}

bool PrinterController::checkReplyStatus() {
  if (Type_Printer::GetInstance() != nullptr) return true;
  if (sendStatusKV410()) return true;
  log(LogLevel::ERROR, SRC, "checkReplyStatus", __LINE__,
      "PrinterController::checkManufacturer()>> Nao foi possivel localizar a impressora.");
  return false;
}

bool PrinterController::checkManufacturer() {
  if (checkReplyStatus()) return true;
  if (sendStatusKV410()) return true;
  is_TarvikKV410 = 0;
  log(LogLevel::ERROR, SRC, "checkManufacturer", __LINE__, "IMPRESSORA CONECTADA N\xC3O \xC9 UMA KV-410.");
  if (device != nullptr) device->closeConnection();
  return false;
}

bool PrinterController::configurePrinter() {
  static const char kv210[3] = {0x10, 0x04, 0x02};
  static const char hrd[8] = {0x1B, 0x53, 0x1B, 0x40, 0x0C, 0x10, 0x05, 0x02};
  static const char others[3] = {0x10, 0x05, 0x02};
  Register reg;
  CFG& cfg = MasterController::getInstance()->cfg;
  Type_Printer* model = Type_Printer::GetInstance();
  if (model == nullptr) return true;
  if ((cfg.CODEPAGE_AUTOMATICO & 0x0F) == 1) {
    if (model->regCodePageAutomatico("1") != 0)
      log(LogLevel::INFO, SRC, "configurePrinter", __LINE__, "CONFIGURA\xC7\xC3O INICIAL: CODEPAGE AUTOMATICO OK.");
    else
      log(LogLevel::ERROR, SRC, "configurePrinter", __LINE__, "CONFIGURA\xC7\xC3O INICIAL: CODEPAGE AUTOMATICO N\xC3O DEFINIDO.");
  }
  if ((cfg.ENTERAUTOMATICO & 0x0F) == 1) {
    reg.regEnterFinal("1");
    log(LogLevel::INFO, SRC, "configurePrinter", __LINE__, "CONFIGURA\xC7\xC3O INICIAL: ENTER FINAL OK.");
  }
  switch (model->getType()) {
    case 1:
      sendImage(kv210, sizeof kv210);
      break;
    case 3:
      sendImage(hrd, sizeof hrd);
      break;
    default:
      sendImage(others, sizeof others);
      break;
  }
  return true;
}

bool PrinterController::Get_Printer(const char* cmd) {
  Type_Printer* model = Type_Printer::GetInstance();
  if (device == nullptr || model == nullptr || cmd == nullptr) return false;
  char buffer[REPLY + 1];
  fill(buffer);
  if (device->write_Image(cmd, 3) < 1) {
    log(LogLevel::ERROR, SRC, "Get_Printer", __LINE__,
        "PrinterController::Get_Printer: Comando de status nao enviado para KV410 - KV210 - KVB-7000.");
    return false;
  }
  Utils::sleep(20);
  if (device->read_printer(buffer, REPLY) < 1) {
    log(LogLevel::ERROR, SRC, "Get_Printer", __LINE__,
        "PrinterController::Get_Printer: Resposta do comando de status nao recebido da KV410 - KV210 - KVB7000.Retorno Obtido= " +
            whole(buffer));
    return false;
  }
  const char* modelo = model->getModelo();
  if (strstr(buffer, modelo) != nullptr) {
    log(LogLevel::INFO, SRC, "Get_Printer", __LINE__, std::string("PrinterController::A impressora esta conectada. model = ") + modelo);
    return true;
  }
  return false;
}

int PrinterController::StatusPrinter() {
  static const struct {
    int type;
    char bad;
  } checks[4] = {{1, '1'}, {2, '0'}, {3, '1'}, {5, '1'}};
  ConsultaStatus status;
  char answer[30];
  for (const auto& c : checks) {
    if (status.ConsultaStatusImpressora(c.type, 0, answer) == 0) {
      log(LogLevel::ERROR, SRC, "StatusPrinter", __LINE__, "ImprimeTexto: N\xE3o foi poss\xEDvel enviar o texto para a impress\xE3o.");
      return -1;
    }
    if (answer[0] == c.bad) return -1;
  }
  return 1;
}
