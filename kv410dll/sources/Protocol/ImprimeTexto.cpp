/*
 * Converts marked-up text into one buffer of printer bytes, then sends it or writes it to disk.
 * The public print calls meet in imprimir, which measures the text, has converterTexto scan it and
 * sends the result, trying a second time if the first send fails. At each '<' the scan asks
 * convertTag for the matching tag object, and a failing tag ends the conversion before any
 * converted text goes out. Large outputs then wait in confirmar until the printer answers or the
 * time runs out. The tag objects belong to the interpreter and share the text position set through
 * ProtocolTagGeneric, so the start of the text is set before any tag runs.
 */
#include "Protocol/ImprimeTexto.h"

#include <cstdio>
#include <cstring>

#include "Communication/Abstract_Printer.h"
#include "RQ/MasterController.h"
#include "RQ/PrinterController.h"
#include "Status/ConsultaStatus.h"
#include "Utils/Seams.h"
#include "Utils/Utils.h"

// The factories the tag modules define.
#define KV_TAG(Classe) ProtocolGeneric* kvNovaTag_##Classe();
#include "Protocol/TagList.h"
#undef KV_TAG

namespace {
const char* const SRC = "sources/Protocol/ImprimeTexto";

typedef ProtocolGeneric* (*NovaTag)();
// The same list is expanded twice, once to declare the factories and once to fill this table, so
// an entry added to TagList.h appears in both. Its order is the order in which convertTag tries
// the tags.
const NovaTag TABELA_TAGS[] = {
#define KV_TAG(Classe) &kvNovaTag_##Classe,
#include "Protocol/TagList.h"
#undef KV_TAG
};

const char* const ARQUIVO_DISCO = "printer.dat";

bool enterAutomatico() { return chaveLigada(MasterController::getInstance()->cfg.ENTERAUTOMATICO); }

// Where the first "</ce>" from a '<' lies, remembered between calls: the scan
// only moves forward, so a long text is searched once, not once per tag.
class BuscaFechamentoCe {
 public:
  const char* apartirDe(const char* p) {
    // A remembered result stays valid while it lies ahead of p, and a remembered null stays valid
    // because a later start can't find what an earlier one missed. This holds only within one
    // text, so each scan makes its own object.
    if (buscou_ && (achado_ == nullptr || achado_ > p)) return achado_;
    achado_ = strstr(p, "</ce>");
    buscou_ = true;
    return achado_;
  }

 private:
  bool buscou_ = false;
  const char* achado_ = nullptr;
};

// The line feed to leave out after the next "</ce>" and the closing keywords
// right behind it; null when there is none.
const char* posicaoSalto(const char* p, BuscaFechamentoCe& busca) {
  // In "<ce>AB</ce></b>" followed by a line feed, f is at "</ce>", q steps over "</b>" and the
  // line feed's position is returned. Any other character there gives null, and so does a closing
  // keyword without its '>'.
  const char* f = busca.apartirDe(p);
  if (!f) return nullptr;
  const char* q = f + 5;
  while (q[0] == '<' && q[1] == '/') {
    const char* fim = strchr(q, '>');
    if (!fim) return nullptr;
    q = fim + 1;
  }
  return *q == '\n' ? q : nullptr;
}

bool abreAlinhamento(const char* p) {
  return strncmp(p, "<ce>", 4) == 0 || strncmp(p, "<ad>", 4) == 0 || strncmp(p, "<tc>", 4) == 0;
}

void registrarSucesso(const char* funcao, const char* text, int n, bool comTamanho) {
  logTexto(LogLevel::INFO, SRC, funcao, __LINE__,
           std::string("ImprimeTexto->tratarTexto(): Sucesso ao imprimir o texto: ") + text);
  if (comTamanho)
    logTexto(LogLevel::INFO, SRC, funcao, __LINE__,
             "ImprimeTexto->tratarTexto(): texto size: " + std::to_string(n));
}
}  // namespace

ImprimeTexto::ImprimeTexto() : lastSize(0), lastBytes(nullptr) {
  // Reserving first means push_back doesn't have to allocate, so a tag just created can't be lost
  // to a failed allocation before it is in the list.
  listaTags.reserve(sizeof TABELA_TAGS / sizeof TABELA_TAGS[0]);
  try {
    for (NovaTag nova : TABELA_TAGS) listaTags.push_back(nova());
  } catch (...) {
    // The destructor doesn't run for a constructor that throws, so the tags made so far are freed
    // here.
    for (ProtocolGeneric* t : listaTags) delete t;
    throw;
  }
}

ImprimeTexto::~ImprimeTexto() {
  for (ProtocolGeneric* t : listaTags) delete t;
  listaTags.clear();
}

int ImprimeTexto::convertTag(char* text, std::string* out) {
  ProtocolTagGeneric::SetBytesCb(text);
  lastBytes = nullptr;
  ProtocolGeneric* achada = nullptr;
  bool abertura = false;
  // The first match wins, and a tag's opening is tried before its closing. An empty keyword is
  // skipped because a comparison of length 0 would match any text.
  for (ProtocolGeneric* tag : listaTags) {
    size_t n = strlen(tag->openTag);
    if (n > 0 && strncmp(text, tag->openTag, n) == 0) {
      logTexto(LogLevel::INFO, SRC, "convertTag", __LINE__, std::string("TAG ABERTURA: ") + tag->openTag);
      lastBytes = tag->getBytes();
      // The size is read after getBytes has run, so it is the one the tag holds once its bytes are
      // made.
      lastSize = tag->getSize();
      achada = tag;
      abertura = true;
      break;
    }
    n = strlen(tag->closeTag);
    if (n > 0 && strncmp(text, tag->closeTag, n) == 0) {
      logTexto(LogLevel::INFO, SRC, "convertTag", __LINE__, std::string("TAG FECHAMENTO: ") + tag->closeTag);
      lastBytes = tag->getBytes2();
      lastSize = tag->getSize();
      achada = tag;
      break;
    }
  }
  if (!achada) {
    // A '<' that starts no known tag is ordinary text: it is copied and the scan moves on by one
    // character.
    out->push_back(*text);
    return 1;
  }
  // Tags report failure through marker strings in place of bytes, so these comparisons come before
  // anything is appended. A null result is not a failure: it adds no bytes and the tag is still
  // consumed.
  if (lastBytes) {
    if (strcmp(lastBytes, TagErro::FALHA) == 0) {
      logTag(LogLevel::ERROR, SRC, "convertTag", __LINE__,
             "ImprimeTexto: Erro de atualização de chave, não foi possível enviar o método.");
      return -1;
    }
    if (strcmp(lastBytes, TagErro::INVALIDO) == 0) {
      logTag(LogLevel::ERROR, SRC, "convertTag", __LINE__, "ImprimeTexto: Parametro inválido.");
      return -99;
    }
    if (strcmp(lastBytes, TagErro::COMUNICACAO) == 0) {
      logTag(LogLevel::ERROR, SRC, "convertTag", __LINE__,
             "ImprimeTexto: Erro de comunicação, não foi possível enviar o método.");
      return 0;
    }
    if (strcmp(lastBytes, TagErro::GENERICO) == 0) {
      logTag(LogLevel::ERROR, SRC, "convertTag", __LINE__,
             "ImprimeTexto: Erro genérico, não foi possível enviar o método.");
      return -27;
    }
    if (lastSize > 0) out->append(lastBytes, static_cast<size_t>(lastSize));
  }
  // A tag that consumed nothing would stall the scan: the interpreter reads it
  // as the communication failure.
  int consumidos = abertura ? achada->openLen : achada->closeLen;
  return consumidos > 0 ? consumidos : 0;
}

int ImprimeTexto::medirTexto(char* text, int* length, const char* funcao) {
  // Lengths 0 and 48 both mean "measure it", so a 60-character text passed with 48 is taken whole.
  // The count stops at 500001, enough to show that the text is too long. Other lengths are used as
  // given.
  if (*length == 0 || *length == 48) {
    *length = text ? static_cast<int>(strnlen(text, static_cast<size_t>(MAX_TEXTO) + 1)) : 0;
  }
  if (!text || *length < 1) {
    logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "ImprimeTexto: Parâmetro inválido. nenhum caracterer encontrado.");
    return -99;
  }
  if (*length > MAX_TEXTO) {
    logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "ImprimeTexto: Parâmetro inválido. Mais de 500000 caracteres.");
    return -99;
  }
  return 1;
}

int ImprimeTexto::converterTexto(char* text, int length, std::string* out) {
  ProtocolTagGeneric::SetBytesIni(text);
  const char* salto = nullptr;
  BuscaFechamentoCe busca;
  int i = 0;
  while (i < length) {
    char* p = text + i;
    // The line feed chosen at the last alignment opening is dropped here, compared by address so
    // that other line feeds in the text are kept.
    if (p == salto) {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '<') {
      if (abreAlinhamento(p)) {
        ProtocolTagGeneric::check_skipline(i);
        salto = posicaoSalto(p, busca);
      }
      int r = convertTag(p, out);
      if (r < 1) return r;
      // Past the end of the text ends the scan.
      i = (r >= length - i) ? length : i + r;
      continue;
    }
    // This byte stands for a '<' that should be printed, not read as a tag, so it is replaced only
    // after the tag test above.
    if (c == static_cast<unsigned char>(MENOR_LITERAL)) {
      out->push_back('<');
    } else if (c == '\n' || c == '\r' || c >= 0x20) {
      out->push_back(static_cast<char>(c));
    } else {
      logTag(LogLevel::ERROR, SRC, "tratarTexto", __LINE__, "ImprimeTexto: Não permitido enviar comandos.");
    }
    ++i;
  }
  return 1;
}

int ImprimeTexto::tratarTexto(char* text, int length) { return imprimir(text, length, nullptr, "tratarTexto"); }

int ImprimeTexto::tratarTextoNFCe(char* text, std::string extra, int length) {
  return imprimir(text, length, &extra, "tratarTextoNFCe");
}

int ImprimeTexto::imprimir(char* text, int length, const std::string* extra, const char* funcao) {
  const int t0 = GetTimeout();
  int rc = medirTexto(text, &length, funcao);
  if (rc != 1) return rc;
  logTag(LogLevel::INFO, SRC, funcao, __LINE__, "ImprimeTexto: INICIANDO A IMPRESSÃO DO TEXTO.");
  // Several tags answer by model: none of them may run without one.
  if (!Type_Printer::GetInstance()) {
    logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "ImprimeTexto: A Impressora não está definida.");
    return 0;
  }
  PrinterController* pc = PrinterController::getInstance();
  std::string saida;
  // The whole text is converted before the send, so a tag that fails halfway leaves no partly
  // printed text from this buffer.
  rc = converterTexto(text, length, &saida);
  if (rc == 0) {
    // The line feed still goes out when it is configured, but the print failed.
    if (enterAutomatico()) pc->sendImage("\n", 1);
    return 0;
  }
  if (rc != 1) return rc;
  if (enterAutomatico()) saida.push_back('\n');

  // Fetched again because the tags ran in between; the earlier check doesn't cover the model as it
  // stands now.
  Type_Printer* modelo = Type_Printer::GetInstance();
  if (!modelo) return 0;
  modelo->regCodePageAutomatico("1");

  if (extra) {
    // The marker has 14 characters, so p + 15 lies just past the one behind it: found at 100,
    // extra goes in at 115. If the output ends right at the marker, extra is appended. Being added
    // after the conversion, it is neither scanned for tags nor filtered.
    size_t p = saida.find("Leitor QR Code");
    if (p != std::string::npos) {
      if (p + 15 <= saida.size())
        saida.insert(p + 15, *extra);
      else
        saida.append(*extra);
    }
  }

  const int n = static_cast<int>(saida.size());
  // Below 1 is a failed send: the serial line reports one as -1.
  if (pc->sendImage(saida.data(), n) < 1) {
    logTag(LogLevel::ERROR, SRC, funcao, __LINE__,
           "ImprimeTexto: Não foi possível enviar o texto para a impressão. tentativa: 1");
    if (pc->sendImage(saida.data(), n) < 1) {
      logTag(LogLevel::ERROR, SRC, funcao, __LINE__,
             "ImprimeTexto: Não foi possível enviar o texto para a impressão. tentativa: 2");
      return 0;
    }
  }
  // Up to 499 bytes count as printed once sent, 500 to 14999 after a 100 ms pause, and from 15000
  // on the printer has to confirm.
  if (n <= SEM_CONFIRMACAO) {
    registrarSucesso(funcao, text, n, true);
    Criar_ArqStatus("1");
    return 1;
  }
  if (n < COM_CONFIRMACAO) {
    Utils::sleep(100);
    registrarSucesso(funcao, text, n, true);
    Criar_ArqStatus("1");
    return 1;
  }
  return confirmar(text, n, t0, extra == nullptr, funcao);
}

int ImprimeTexto::confirmar(char* text, int n, int t0, bool escAoReconectar, const char* funcao) {
  PrinterController* pc = PrinterController::getInstance();
  // A timeout of 5000 ms or less, or the -1 of an unreadable setting, becomes 10000: 3000 waits 10
  // seconds, 6000 waits 6.
  const int64_t limite = t0 > 5000 ? t0 : 10000;
  logTag(LogLevel::INFO, SRC, funcao, __LINE__, "ImprimeTexto->tratarTexto(): Iniciando tempo: ");
  ConsultaStatus consulta;
  char buffer[30];
  const int64_t inicio = Seams::monotonicMs();
  // Pass 0 does both checks; after that the model query runs on passes 3, 6, 9 and the
  // communication test on 5, 10, 15. A pass such as 4 only pauses.
  for (int r = 0; Seams::monotonicMs() - inicio < limite; ++r) {
    VerificaPrinter(n);
    Type_Printer* modelo = Type_Printer::GetInstance();
    if (!modelo) return 0;
    if (r % 3 == 0 && pc->Get_Printer(modelo->getModelCommand())) {
      registrarSucesso(funcao, text, n, false);
      Criar_ArqStatus("1");
      return 1;
    }
    if (r % 5 != 0) continue;
    memset(buffer, 0, sizeof buffer);
    int teste = consulta.ConsultaParam(buffer, 5);
    logTexto(LogLevel::INFO, SRC, funcao, __LINE__,
             "ImprimeTexto->tratarTexto():Teste de comunicacao- retorno = " + std::to_string(teste));
    if (teste >= 1) continue;
    logTag(LogLevel::INFO, SRC, funcao, __LINE__, "ImprimeTexto->tratarTexto():Erro ao verificar impressora- Tentativa 2 ");
    Utils::sleep(1000);
    // The link is reopened only when the test fails. If it opens but the printer still doesn't
    // answer the model query, the loop goes on within the same time limit.
    pc->disconnect();
    if (pc->connect() != 1) {
      logTag(LogLevel::INFO, SRC, funcao, __LINE__,
             "ImprimeTexto->tratarTexto(): Falha ao na impressão de Texto:Verifique se a impressora está ligada.");
      return 0;
    }
    // A reconnection may have identified the printer anew.
    modelo = Type_Printer::GetInstance();
    if (modelo && pc->Get_Printer(modelo->getModelCommand())) {
      registrarSucesso(funcao, text, n, false);
      Criar_ArqStatus("1");
      if (escAoReconectar) pc->sendImage("\x1B\x40", 2);
      return 1;
    }
  }
  // Zeroed so that an old '1' can't be taken for the paper answer. That answer only chooses the
  // log message; the result is 0 either way.
  memset(buffer, 0, sizeof buffer);
  int papel = consulta.ConsultaParam(buffer, 3);
  if (papel != 0 && buffer[0] == '1')
    logTag(LogLevel::ERROR, SRC, funcao, __LINE__, "ImprimeTexto::Fim de papel e tempo de timeout estourado.");
  else
    logTag(LogLevel::INFO, SRC, funcao, __LINE__, "ImprimeTexto->tratarTexto(): Fim de tempo: ");
  return 0;
}

int ImprimeTexto::tratarTexto_Gravar_Disco(char* text, int length) {
  Type_Printer* modelo = Type_Printer::GetInstance();
  if (!modelo) {
    logTag(LogLevel::ERROR, SRC, "tratarTexto_Gravar_Disco", __LINE__, "ImprimeTexto: A Impressora não está definida.");
    return 0;
  }
  int rc = medirTexto(text, &length, "tratarTexto_Gravar_Disco");
  if (rc != 1) return rc;
  const char* codePage = modelo->getCommandCodePage();
  std::string saida(codePage, 3);
  logTag(LogLevel::INFO, SRC, "tratarTexto_Gravar_Disco", __LINE__,
         "ImprimeTexto: INICIANDO A IMPRESSÃO DO TEXTO EM ARQUIVO");
  saida.append(codePage, 3);
  rc = converterTexto(text, length, &saida);
  if (rc != 1) return rc;  // a communication failure (0) writes no file either
  logTag(LogLevel::INFO, SRC, "tratarTexto_Gravar_Disco", __LINE__, "Finalizou o BUFFER");
  if (enterAutomatico()) saida.push_back('\n');
  // Opened only after the conversion succeeded, since "wb" empties the file: a failed tag leaves
  // the previous contents in place.
  FILE* f = fopen(ARQUIVO_DISCO, "wb");
  if (!f) return 0;
  size_t escritos = fwrite(saida.data(), 1, saida.size(), f);
  // Buffered bytes may reach the disk only at the close, so its result counts as much as the
  // number written.
  int fechou = fclose(f);
  return (escritos == saida.size() && fechou == 0) ? 1 : 0;
}

std::string ImprimeTexto::LerArqBytes() {
  std::string bytes;
  FILE* f = fopen(ARQUIVO_DISCO, "rb");
  if (!f) return bytes;
  char bloco[4096];
  size_t n;
  while ((n = fread(bloco, 1, sizeof bloco, f)) > 0) bytes.append(bloco, n);
  fclose(f);
  return bytes;
}

int GetTimeout() {
  const CFG& cfg = MasterController::getInstance()->cfg;
  size_t n = strnlen(cfg.TIMEOUT, sizeof cfg.TIMEOUT);
  // Eight digits at most keep the value under 100,000,000, which fits an int. An empty setting
  // gives 0 and so becomes 100.
  if (n > 8) return -1;
  int v = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = cfg.TIMEOUT[i];
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v < 100 ? 100 : v;
}

void VerificaPrinter(int size) {
  Type_Printer* modelo = Type_Printer::GetInstance();
  if (!modelo) return;
  int tipo = modelo->getType();
  // Models of other types get no pause. In the confirmation loop, where size is at least 15000,
  // types 1 and 3 wait 50 ms at exactly 15000 and 100 ms above it.
  if (tipo != 1 && tipo != 3) return;
  if (size < 100)
    Utils::sleep(10);
  else if (size == 100 || size > 15000)
    Utils::sleep(100);
  else
    Utils::sleep(50);
}

int StatusPrinter() {
  ConsultaStatus consulta;
  char buffer[30];
  const char* falha = "ImprimeTexto: Não foi possível enviar o texto para a impressão.";
  const int tipos[] = {1, 3};
  // Queries 1 and 3 run in this order, and the first that fails or answers '1' decides the result,
  // so later ones are not sent.
  for (int tipo : tipos) {
    if (consulta.ConsultaStatusImpressora(tipo, 0, buffer) == 0) {
      logTag(LogLevel::ERROR, SRC, "StatusPrinter", __LINE__, falha);
      return -1;
    }
    if (buffer[0] == '1') return -1;
  }
  const CFG& cfg = MasterController::getInstance()->cfg;
  int r;
  // Over Ethernet the last query goes through ConsultaStatusImpressora; other links use
  // ConsultaParam, with one retry when it returns 0.
  if (strncmp(cfg.METODO_DE_COMUNICACAO, "ETHERNET", sizeof cfg.METODO_DE_COMUNICACAO) != 0) {
    r = consulta.ConsultaParam(buffer, 5);
    if (r == 0) r = consulta.ConsultaParam(buffer, 5);
  } else {
    r = consulta.ConsultaStatusImpressora(5, 0, buffer);
  }
  if (r == 0) {
    logTag(LogLevel::ERROR, SRC, "StatusPrinter", __LINE__, falha);
    return -1;
  }
  return buffer[0] == '1' ? -1 : 1;
}

int Sleep_(int n) {
  // Rounds up to whole milliseconds so that a short wait isn't lost: 1 gives 1 ms, 1000 gives 1
  // and 1500 gives 2. Zero or less doesn't wait.
  if (n > 0) Seams::sleepMs(static_cast<unsigned long>(n + 999) / 1000);
  return 0;
}
