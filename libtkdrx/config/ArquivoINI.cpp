#include "config/ArquivoINI.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>

#include "misc/Misc.h"

namespace Misc {
namespace ArquivoINI {

namespace {

bool espacoStream(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Decimal integer as stream extraction reads it: leading white space, an
// optional sign, digits; no digits gives 0, overflow the nearest limit.
int lerInteiro(const std::string& t) {
  size_t i = 0;
  while (i < t.size() && espacoStream(static_cast<unsigned char>(t[i]))) ++i;
  bool negativo = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativo = t[i++] == '-';
  long long v = 0;
  bool digitos = false;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
    digitos = true;
    if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (t[i] - '0');
  }
  if (!digitos) return 0;
  if (negativo) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

unsigned umaskAtual() {
  // Reading the mask through umask() would change it for other threads.
  FILE* f = fopen("/proc/self/status", "r");
  unsigned m = 022;
  if (!f) return m;
  char linha[256];
  while (fgets(linha, sizeof linha, f)) {
    unsigned v;
    if (sscanf(linha, "Umask: %o", &v) == 1) {
      m = v;
      break;
    }
  }
  fclose(f);
  return m;
}

bool escreverTudo(int fd, const std::string& s) {
  size_t feito = 0;
  while (feito < s.size()) {
    ssize_t n = write(fd, s.data() + feito, s.size() - feito);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    feito += static_cast<size_t>(n);
  }
  return true;
}

// A Windows editor starts the file with a UTF-8 byte-order mark: it is taken
// off before the lines are read and put back when the file is rewritten.
const char kMarcaBOM[] = "\xEF\xBB\xBF";

bool removerMarcaBOM(std::string& t) {
  if (t.compare(0, 3, kMarcaBOM) != 0) return false;
  t.erase(0, 3);
  return true;
}

// The file itself, or through a symbolic link the file it names.
std::string alvoDe(const std::string& nome) {
  struct stat lst;
  if (lstat(nome.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    char* real = realpath(nome.c_str(), nullptr);
    if (real) {
      std::string alvo = real;
      free(real);
      return alvo;
    }
  }
  return nome;
}

// How long a rewrite waits for the other holder of the lock before it fails.
const std::chrono::milliseconds kEsperaTrava(5000);

}  // namespace

// The advisory lock that both libraries take around every read-modify-write
// of the configuration file, so neither rewrites it from a copy the other has
// just changed: an exclusive flock on "<file>.lock" in the same folder (beside
// the file a link names), made when missing and left there. flock conflicts
// between any two opens, in one process or in two.
class TravaArquivo {
 public:
  explicit TravaArquivo(const std::string& nome) {
    const std::string nomeTrava = alvoDe(nome) + ".lock";
    fd = open(nomeTrava.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    // A lock file made by another user may be ours only to read: flock
    // works on that too.
    if (fd < 0 && errno == EACCES) fd = open(nomeTrava.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) soltar();
    const auto limite = std::chrono::steady_clock::now() + kEsperaTrava;
    while (fd >= 0 && !obtida) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        obtida = true;
      } else if (errno == EINTR) {
        continue;
      } else if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= limite) {
        soltar();
      } else {
        // Short: the other library frees the lock only between two of its
        // saves, and a waiter that looks too seldom can miss every gap.
        struct timespec pausa = {0, 100 * 1000};
        nanosleep(&pausa, nullptr);
      }
    }
  }
  ~TravaArquivo() { soltar(); }
  TravaArquivo(const TravaArquivo&) = delete;
  TravaArquivo& operator=(const TravaArquivo&) = delete;
  bool ativa() const { return obtida; }

 private:
  void soltar() {
    if (fd >= 0) close(fd);  // closing drops the lock
    fd = -1;
    obtida = false;
  }
  int fd = -1;
  bool obtida = false;
};

namespace {
}  // namespace

// ---- typed keys ----

template <>
void Chave<int>::lerTexto(const std::string& texto) {
  atribuir(lerInteiro(texto));
}
template <>
std::string Chave<int>::escreverTexto() const {
  return std::to_string(*valor);
}

template <>
void Chave<bool>::lerTexto(const std::string& texto) {
  const std::string m = paraMaiusculas(texto);
  if (texto == "1" || m == "TRUE" || m == "SIM")
    *valor = true;
  else if (texto == "0" || m == "FALSE" || m == "NAO")
    *valor = false;
}
template <>
std::string Chave<bool>::escreverTexto() const {
  return *valor ? "1" : "0";
}

template <>
void Chave<std::string>::lerTexto(const std::string& texto) {
  const std::string m = paraMaiusculas(texto);
  if (m == "NULL") {
    valor->clear();
    return;
  }
  if (permitidos) {
    for (const std::string& p : *permitidos) {
      if (paraMaiusculas(p) == m) {
        *valor = p;
        return;
      }
    }
    return;
  }
  *valor = texto;
}
template <>
std::string Chave<std::string>::escreverTexto() const {
  return *valor;
}

template <>
void Chave<TARVIK_DRX::MetodoComunicacao>::lerTexto(const std::string& texto) {
  size_t i = 0;
  while (i < texto.size() && espacoStream(static_cast<unsigned char>(texto[i]))) ++i;
  size_t f = i;
  while (f < texto.size() && !espacoStream(static_cast<unsigned char>(texto[f]))) ++f;
  const std::string palavra = texto.substr(i, f - i);
  TARVIK_DRX::MetodoComunicacao m = TARVIK_DRX::USB;
  if (palavra == "SERIAL")
    m = TARVIK_DRX::SERIAL;
  else if (palavra == "ETHERNET")
    m = TARVIK_DRX::ETHERNET;
  atribuir(m);
}
template <>
std::string Chave<TARVIK_DRX::MetodoComunicacao>::escreverTexto() const {
  switch (*valor) {
    case TARVIK_DRX::SERIAL:
      return "SERIAL";
    case TARVIK_DRX::ETHERNET:
      return "ETHERNET";
    default:
      return "USB";
  }
}

// ---- file access ----

bool lerArquivo(const std::string& nome, std::string& conteudo, bool& existe) {
  conteudo.clear();
  existe = false;
  // Non-blocking, so a FIFO in the file's place can't hang the load.
  int fd = open(nome.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Only an absent file is an empty one; any other failure must not lead
    // to the file being replaced by what we make of nothing.
    return errno == ENOENT || errno == ENOTDIR;
  }
  existe = true;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  FILE* f = fdopen(fd, "rb");
  if (!f) {
    close(fd);
    return false;
  }
  char bloco[4096];
  size_t n;
  while ((n = fread(bloco, 1, sizeof bloco, f)) > 0) conteudo.append(bloco, n);
  bool ok = !ferror(f);
  fclose(f);
  if (!ok) conteudo.clear();
  return ok;
}

bool gravarArquivo(const std::string& nome, const std::string& conteudo) {
  // Through a symbolic link the file it names is the one replaced.
  const std::string alvo = alvoDe(nome);
  struct stat st;
  const bool existe = stat(alvo.c_str(), &st) == 0;
  const size_t barra = alvo.rfind('/');
  const std::string pasta = barra == std::string::npos ? "." : (barra == 0 ? "/" : alvo.substr(0, barra));
  const std::string base = barra == std::string::npos ? alvo : alvo.substr(barra + 1);

  // Never rewritten in place: a crash or a full disk half-way would leave
  // the file that both libraries live on empty or cut short.
  std::string modelo = pasta + "/." + base + ".XXXXXX";
  int fd = mkostemp(&modelo[0], O_CLOEXEC);
  if (fd < 0) return false;
  mode_t modo = existe ? (st.st_mode & 07777) : static_cast<mode_t>(0666 & ~umaskAtual());
  bool ok = fchmod(fd, modo) == 0;
  if (existe && geteuid() == 0 && (st.st_uid != 0 || st.st_gid != 0)) {
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
      // The content matters more than the owner; keep going.
    }
  }
  ok = ok && escreverTudo(fd, conteudo) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (!ok || rename(modelo.c_str(), alvo.c_str()) != 0) {
    unlink(modelo.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder.
  int dfd = open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

// ---- the text, read once ----

namespace {
// Narrows [ini, fim) of t as Misc::aparar trims a text.
void apararFaixa(const std::string& t, size_t& ini, size_t& fim) {
  while (ini < fim && static_cast<unsigned char>(t[ini]) <= 0x20) ++ini;
  while (fim > ini && static_cast<unsigned char>(t[fim - 1]) <= 0x20) --fim;
}
}  // namespace

void TextoINI::ler(const std::string& entrada) {
  semCabecalho = Secao();
  secoesLidas.clear();
  indexado = false;
  indiceSecoes.clear();
  indiceChaves.clear();
  chavesIndexadas.clear();
  Secao* atual = &semCabecalho;
  size_t ini = 0;
  while (ini < entrada.size()) {
    size_t fim = entrada.find('\n', ini);
    if (fim == std::string::npos) fim = entrada.size();
    const size_t inicioLinha = ini;
    const size_t fimLinha = fim;
    ini = fim + 1;

    // A header is a line whose first byte above blank is '['; a bracket
    // later in a line (a value such as "[LOJA 1]") is no header.
    size_t a = inicioLinha;
    while (a < fimLinha && static_cast<unsigned char>(entrada[a]) <= 0x20) ++a;
    if (a < fimLinha && entrada[a] == '[') {
      const size_t b = entrada.find(']', a + 1);
      if (b != std::string::npos && b < fimLinha) {
        // An empty header is kept: dropping it would move its keys into the
        // section before it.
        secoesLidas.push_back(Secao{entrada.substr(a + 1, b - a - 1), {}});
        atual = &secoesLidas.back();
        continue;
      }
    }
    const size_t e = entrada.find('=', inicioLinha);
    // "KEY=" is a key with an empty value (the first library writes them so).
    if (e == std::string::npos || e >= fimLinha || e == inicioLinha) continue;
    size_t n0 = inicioLinha, n1 = e;
    apararFaixa(entrada, n0, n1);
    if (n0 == n1) continue;
    size_t v0 = e + 1, v1 = fimLinha;
    apararFaixa(entrada, v0, v1);
    atual->chaves.push_back(Chave{entrada.substr(n0, n1 - n0), entrada.substr(v0, v1 - v0)});
  }
}

std::string TextoINI::escrever() const {
  std::string saida;
  auto chaves = [&saida](const Secao& s) {
    for (const Chave& c : s.chaves) {
      saida += "   ";
      saida += c.nome;
      saida += " = ";
      saida += c.valor;
      saida += "\n";
    }
  };
  chaves(semCabecalho);
  for (const Secao& s : secoesLidas) {
    saida += "\n[";
    saida += s.nome;
    saida += "]\n";
    chaves(s);
  }
  return saida;
}

std::string TextoINI::comparavel(const std::string& nome) const {
  return sensivelIndice ? nome : paraMaiusculas(nome);
}

void TextoINI::indexar(bool sensivel) {
  if (indexado && sensivelIndice == sensivel) return;
  indexado = true;
  sensivelIndice = sensivel;
  indiceSecoes.clear();
  for (size_t i = 0; i < secoesLidas.size(); ++i) indiceSecoes[comparavel(secoesLidas[i].nome)].push_back(i);
  indiceChaves.assign(secoesLidas.size(), {});
  chavesIndexadas.assign(secoesLidas.size(), false);
}

const std::vector<size_t>& TextoINI::secoes(const std::string& nome, bool sensivel) {
  indexar(sensivel);
  auto it = indiceSecoes.find(comparavel(nome));
  return it == indiceSecoes.end() ? nenhum : it->second;
}

const std::vector<size_t>& TextoINI::chaves(size_t secao, const std::string& nome, bool sensivel) {
  indexar(sensivel);
  auto& indice = indiceChaves[secao];
  if (!chavesIndexadas[secao]) {
    chavesIndexadas[secao] = true;
    const std::vector<Chave>& cs = secoesLidas[secao].chaves;
    for (size_t i = 0; i < cs.size(); ++i) indice[comparavel(cs[i].nome)].push_back(i);
  }
  auto it = indice.find(comparavel(nome));
  return it == indice.end() ? nenhum : it->second;
}

size_t TextoINI::acrescentarSecao(const std::string& nome) {
  secoesLidas.push_back(Secao{nome, {}});
  const size_t i = secoesLidas.size() - 1;
  if (indexado) {
    indiceSecoes[comparavel(nome)].push_back(i);
    indiceChaves.emplace_back();
    chavesIndexadas.push_back(true);
  }
  return i;
}

size_t TextoINI::acrescentarChave(size_t secao, const std::string& nome, const std::string& valor) {
  std::vector<Chave>& cs = secoesLidas[secao].chaves;
  cs.push_back(Chave{nome, valor});
  if (indexado && chavesIndexadas[secao]) indiceChaves[secao][comparavel(nome)].push_back(cs.size() - 1);
  return cs.size() - 1;
}

// ---- engine ----

INIFileBase::INIFileBase(const std::string& nome) : nomeArquivo(nome) {}

TextoINI& INIFileBase::texto(TextoINI& local, Origem& origem) {
  if (emPasso) {
    origem = origemPasso;
    return conteudo;
  }
  bool existe = false;
  std::string t;
  bool ok = lerArquivo(nomeArquivo, t, existe);
  origem = !ok ? Origem::ILEGIVEL : (existe ? Origem::LIDO : Origem::AUSENTE);
  removerMarcaBOM(t);
  local.ler(t);
  return local;
}

bool INIFileBase::executarPasso() {
  // The whole pass works on one copy of the text, read once; declarations
  // that would each rewrite the file change the copy, and the file is
  // replaced once. Read, changed and written under the lock the other
  // library takes too. Without the lock the pass still loads, but writes
  // nothing.
  TravaArquivo trava(nomeArquivo);
  bool existe = false;
  std::string original;
  bool ok = lerArquivo(nomeArquivo, original, existe);
  origemPasso = !ok ? Origem::ILEGIVEL : (existe ? Origem::LIDO : Origem::AUSENTE);
  const bool marcaBOM = removerMarcaBOM(original);
  conteudo.ler(original);
  naoAparados.clear();
  emPasso = true;
  sujo = false;
  falhaEscrita = false;
  try {
    definirEsquema();
  } catch (...) {
    emPasso = false;
    conteudo.ler(std::string());
    throw;
  }
  emPasso = false;
  // A change is written only when its key took the text as given, and only
  // when that changes the file.
  if (modo == ALTERAR_CHAVE && !(alvoEncontrado && alvoDifere && valor == novoValor)) sujo = false;
  bool gravou = true;
  if (sujo) {
    const std::string novo = conteudo.escrever();
    if (!(origemPasso == Origem::LIDO && novo == original)) {
      // A file that exists but can't be read is never replaced.
      gravou = origemPasso != Origem::ILEGIVEL && trava.ativa() &&
               gravarArquivo(nomeArquivo, marcaBOM ? kMarcaBOM + novo : novo);
    }
  }
  conteudo.ler(std::string());
  if (!gravou) falhaEscrita = true;
  return !falhaEscrita;
}

bool INIFileBase::salvar() {
  secao.clear();
  modo = SALVAR;
  filtroSalvar = nullptr;
  return executarPasso();
}

bool INIFileBase::salvar(const std::vector<std::pair<std::string, std::string>>& chaves) {
  secao.clear();
  modo = SALVAR;
  filtroSalvar = &chaves;
  bool r;
  try {
    r = executarPasso();
  } catch (...) {
    filtroSalvar = nullptr;
    throw;
  }
  filtroSalvar = nullptr;
  return r;
}

bool INIFileBase::carregar() {
  secao.clear();
  modo = CARREGAR;
  filtroSalvar = nullptr;
  return executarPasso();
}

bool INIFileBase::lerChave(const char* sec, const char* ch, std::string& saida) {
  const std::string valorAntes = valor;
  const std::string secaoAntes = secao;
  const int modoAntes = modo;
  const bool ativaAntes = declaracaoAtiva;
  valor.clear();
  secao = sec ? sec : "";
  modo = LER_CHAVE;
  int escrito = 0, padrao = 0;
  bool achou = declararChave(ch ? ch : "", &escrito, &padrao, false);
  saida = achou ? valor : std::string();
  valor = valorAntes;
  secao = secaoAntes;
  modo = modoAntes;
  declaracaoAtiva = ativaAntes;
  return achou;
}

bool INIFileBase::existeChave(const char* sec, const char* ch) {
  std::string descarte;
  return lerChave(sec, ch, descarte);
}

bool INIFileBase::existeSecao(const char* sec) { return existeChave(sec, ""); }

bool INIFileBase::alterarChave(const char* sec, const char* ch, const char* textoPedido) {
  falhaEscrita = false;
  if (!sec || !ch || !textoPedido) return false;
  // A control byte (CR, LF, ...) in a value could start a line of its own.
  for (const char* p = textoPedido; *p; ++p) {
    if (static_cast<unsigned char>(*p) < 0x20) return false;
  }
  const std::string pedido = aparar(textoPedido);
  // An empty key name names a section, not a key.
  if (!*ch || !existeChave(sec, ch)) return false;
  secaoAlvo = sec;
  novoValor = pedido;
  chave = ch;
  valor.clear();
  modo = ALTERAR_CHAVE;
  alvoEncontrado = false;
  alvoDifere = false;
  guardarRegistro();
  const bool passou = executarPasso();
  // Taken only when a declaration of that exact section and key found it and
  // writes the text back unchanged; anything else leaves the record (and,
  // through executarPasso, the file) as it was.
  const bool aceito = alvoEncontrado && valor == pedido;
  if (!aceito || !passou) restaurarRegistro();
  return passou && aceito;
}

bool INIFileBase::declararSecao(const std::string& nome) {
  secao = nome;
  return existeSecao(nome.c_str());
}

bool INIFileBase::declararChave(const char* nome, int* v, int* padrao, int* minimo, int* maximo, bool criar) {
  Chave<int> k(PropriedadesChave<int>{nome, v, padrao, minimo, maximo, nullptr});
  return processarChave(secao, k, criar);
}

bool INIFileBase::declararChave(const char* nome, int* v, int* padrao, bool criar) {
  Chave<int> k(PropriedadesChave<int>{nome, v, padrao, nullptr, nullptr, nullptr});
  return processarChave(secao, k, criar);
}

bool INIFileBase::declararChave(const char* nome, int* v, int* padrao, std::vector<int>* permitidos, bool criar) {
  Chave<int> k(PropriedadesChave<int>{nome, v, padrao, nullptr, nullptr, permitidos});
  return processarChave(secao, k, criar);
}

bool INIFileBase::declararChave(const char* nome, std::string* v, std::string* padrao, bool criar) {
  Chave<std::string> k(PropriedadesChave<std::string>{nome, v, padrao, nullptr, nullptr, nullptr});
  return processarChave(secao, k, criar);
}

bool INIFileBase::declararChave(const char* nome, bool* v, bool* padrao, bool criar) {
  Chave<bool> k(PropriedadesChave<bool>{nome, v, padrao, nullptr, nullptr, nullptr});
  return processarChave(secao, k, criar);
}

bool INIFileBase::declararChave(const char* nome, TARVIK_DRX::MetodoComunicacao* v,
                                TARVIK_DRX::MetodoComunicacao* padrao, bool criar) {
  Chave<TARVIK_DRX::MetodoComunicacao> k(
      PropriedadesChave<TARVIK_DRX::MetodoComunicacao>{nome, v, padrao, nullptr, nullptr, nullptr});
  return processarChave(secao, k, criar);
}

bool INIFileBase::processarChave(const std::string& secaoDeclarada, InterfaceChave& k, bool criar) {
  declaracaoAtiva = false;
  const std::string nomeChave = k.nome();
  if (modo == ALTERAR_CHAVE && !(secaoDeclarada == secaoAlvo && nomeChave == chave)) return false;
  if (modo == SALVAR && filtroSalvar) {
    bool listada = false;
    for (const auto& par : *filtroSalvar) listada = listada || (par.first == secaoDeclarada && par.second == nomeChave);
    if (!listada) return false;
  }
  declaracaoAtiva = true;

  TextoINI local;
  Origem origem;
  TextoINI& entrada = texto(local, origem);

  if (modo != SALVAR && modo != CARREGAR) criar = false;
  bool reescrever = false, achou = false;

  std::string textoPasso = modo == ALTERAR_CHAVE ? novoValor : k.escreverTexto();
  bool passoAceitavel = true;
  if (modo == SALVAR) {
    // A record text with a line break would add lines of its own: the file
    // keeps what it has for that key.
    for (unsigned char c : textoPasso) passoAceitavel = passoAceitavel && c >= 0x20;
    if (!passoAceitavel) falhaEscrita = true;
  }
  k.restaurarPadrao();

  // Copied: a key made below may add a section to the index.
  const std::vector<size_t> secoes = entrada.secoes(secaoDeclarada, sensivelMaiusculas);
  if (modo == LER_CHAVE) {
    // An empty key name asks for the section itself.
    if (nomeChave.empty()) return !secoes.empty();
    for (size_t s : secoes) {
      for (size_t c : entrada.chaves(s, nomeChave, sensivelMaiusculas)) {
        valor = aparar(entrada.chave(s, c).valor);
        return true;
      }
    }
    return false;
  }

  std::vector<std::pair<size_t, size_t>> escritas;
  auto criarEm = [&](size_t s) {
    if (modo == SALVAR && passoAceitavel) k.lerTexto(textoPasso);
    escritas.emplace_back(s, entrada.acrescentarChave(s, nomeChave, k.escreverTexto()));
    reescrever = true;
    criar = false;
  };
  for (size_t s : secoes) {
    if (!nomeChave.empty()) {
      for (size_t c : entrada.chaves(s, nomeChave, sensivelMaiusculas)) {
        TextoINI::Chave& lida = entrada.chave(s, c);
        const std::string valorLido = aparar(lida.valor);
        achou = true;
        criar = false;
        if (modo == ALTERAR_CHAVE) {
          alvoEncontrado = true;
          alvoDifere = alvoDifere || valorLido != novoValor;
        }
        k.lerTexto(valorLido);
        if (modo == SALVAR || modo == ALTERAR_CHAVE) {
          if (passoAceitavel) k.lerTexto(textoPasso);
          lida.valor = k.escreverTexto();
          escritas.emplace_back(s, c);
          reescrever = true;
          if (modo == ALTERAR_CHAVE) valor = lida.valor;
        }
      }
    }
    // Missing from the first section of that name: made at its end.
    if (criar) criarEm(s);
  }
  if (criar) criarEm(entrada.acrescentarSecao(secaoDeclarada));

  if (reescrever) {
    if (emPasso) {
      // A rewrite reads every value trimmed and writes back its own as given.
      for (const auto& p : naoAparados) {
        bool escrita = false;
        for (const auto& e : escritas) escrita = escrita || e == p;
        if (!escrita) {
          std::string& v = entrada.chave(p.first, p.second).valor;
          v = aparar(v);
        }
      }
      naoAparados.clear();
      for (const auto& e : escritas) {
        const std::string& v = entrada.chave(e.first, e.second).valor;
        if (!v.empty() && (static_cast<unsigned char>(v.front()) <= 0x20 ||
                           static_cast<unsigned char>(v.back()) <= 0x20))
          naoAparados.push_back(e);
      }
      sujo = true;
    } else {
      // Only a pass rewrites the file, under the lock; a declaration run on
      // its own only reads.
      falhaEscrita = true;
    }
  }
  return achou;
}

}  // namespace ArquivoINI
}  // namespace Misc
