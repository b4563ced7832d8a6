/*
 * Chooses the printer model object by searching the identification reply for known substrings and
 * keeps it in pInstance, which the parameterless GetInstance returns. Each call with a reply
 * replaces the previous object.
 */
#include "Communication/Abstract_Printer.h"

#include "Devices/iHRD.h"
#include "Devices/iKV_210.h"
#include "Devices/iKV_410.h"
#include "Devices/iKV_410_48c.h"
#include "Devices/iKV_KVB7000.h"
#include "Reg/Register.h"
#include "Utils/Log.h"

namespace {
const char* const SRC = "sources/Communication/Abstract_Printer";
}

Type_Printer* Type_Printer::pInstance = nullptr;

// Clears the shared pointer whichever way the model is destroyed, so GetInstance() returns null
// instead of a deleted object.
Type_Printer::~Type_Printer() { pInstance = nullptr; }

Type_Printer* Type_Printer::GetInstance() { return pInstance; }

Type_Printer* Type_Printer::GetInstance(const std::string& reply) {
  log(LogLevel::INFO, SRC, "GetInstance", __LINE__, "Type_Printer::GetInstance::Iniciando verifica\xE7\xE3o de classe.");
  // The old model goes before the reply is examined, so pointers obtained earlier become invalid
  // even if the same model is found again.
  delete pInstance;
  pInstance = nullptr;
  Type_Printer* made = nullptr;
  // The first match wins, so the order matters: a reply with both "KV-410" and "(" makes an
  // iKV_410, because the broad "(" test comes later.
  if (reply.find("KV210") != std::string::npos) {
    made = new iKV_210();
    log(LogLevel::INFO, SRC, "GetInstance", __LINE__, "Type_Printer::GetInstance::Modelo encontrado KV210- Instanciado.");
  } else if (reply.find("KV-410") != std::string::npos) {
    made = new iKV_410();
  } else if (reply.find("(") != std::string::npos) {
    log(LogLevel::INFO, SRC, "GetInstance", __LINE__, "Type_Printer::GetInstance::Modelo encontrado KV960");
    made = new iHRD();
    log(LogLevel::INFO, SRC, "GetInstance", __LINE__, "Type_Printer::GetInstance::Modelo encontrado KV960- Instanciado");
  } else if (reply.find("RX-7720") != std::string::npos) {
    log(LogLevel::INFO, SRC, "GetInstance", __LINE__, "Type_Printer::GetInstance::Modelo encontrado KVB7000");
    made = new iKV_KVB7000();
    log(LogLevel::INFO, SRC, "GetInstance", __LINE__, "Type_Printer::GetInstance::Modelo encontrado KVB7000- Instanciado.");
  } else if (reply.find("_OMBRA75") != std::string::npos) {
    made = new iKV_410_48c();
  }
  pInstance = made;
  log(LogLevel::INFO, SRC, "GetInstance", __LINE__, "Type_Printer::GetInstance::Retornando Instancia.");
  return pInstance;
}

int regCodePageAutomaticoModelo(const char* flag, const char* command) {
  Register reg;
  return reg.regCodepageAutomatico(flag, command);
}
