#pragma once
// What the PDF tests need around Ghostscript: documents made at test time
// from a few lines of PostScript, gs's own rendering of a page as pbmraw,
// a decoder of the monochrome BMP pages, and fake "gs" programs put first on
// PATH for what the real one won't do.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kvtest {

// Runs argv with no shell, standard streams on /dev/null; its exit status,
// or -1 when it could not start or ran past the bound (then it is killed).
inline int executar(const std::vector<std::string>& args, int limiteMs = 60000) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int r = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (r != 0) return -1;
  for (int waited = 0;; waited += 10) {
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    if (waited >= limiteMs) {
      kill(pid, SIGKILL);
      waitpid(pid, &st, 0);
      return -1;
    }
    poll(nullptr, 0, 10);
  }
}

inline void escrever(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

inline std::string lerTudo(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// PostScript of n pages of w x h points: each page a filled bar whose length
// grows with the page number, and the page number as text.
inline std::string postScript(int paginas, int w = 144, int h = 144) {
  std::string ps = "%!PS\n<< /PageSize [" + std::to_string(w) + " " + std::to_string(h) + "] >> setpagedevice\n";
  for (int p = 1; p <= paginas; ++p) {
    ps += "/Helvetica findfont 24 scalefont setfont\n";
    ps += "10 " + std::to_string(h - 40) + " moveto (P" + std::to_string(p) + ") show\n";
    ps += "10 10 " + std::to_string(4 * p + 10) + " 20 rectfill\n";
    ps += "showpage\n";
  }
  return ps;
}

// A PDF made by gs from PostScript; fonts embedded unless told otherwise.
inline void criarPdf(const std::string& pdf, const std::string& ps, bool embutirFontes = true) {
  escrever(pdf + ".ps", ps);
  std::vector<std::string> args = {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite"};
  if (!embutirFontes) args.push_back("-dEmbedAllFonts=false");
  args.push_back("-sOutputFile=" + pdf);
  args.push_back(pdf + ".ps");
  ASSERT_EQ(0, executar(args)) << "gs could not make " << pdf;
}

// A 1-bit image: w x h dots, row 0 the top one; true is a black dot.
struct Pontos {
  int w = 0, h = 0;
  std::vector<bool> p;
  bool at(int x, int y) const { return p[static_cast<size_t>(y) * w + x]; }
  void set(int x, int y, bool v) { p[static_cast<size_t>(y) * w + x] = v; }
  void resize(int W, int H) {
    w = W;
    h = H;
    p.assign(static_cast<size_t>(W) * H, false);
  }
};

// gs's own rendering of every page as pbmraw at a resolution argument
// ("-r170"), one file per page; pages in order.
inline std::vector<Pontos> renderizarPbm(const std::string& pdf, const std::string& resolucao) {
  std::vector<Pontos> out;
  const int rc = executar({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pbmraw", resolucao,
                           "-sOutputFile=pbm-%03d.pbm", pdf});
  EXPECT_EQ(0, rc);
  for (int i = 1;; ++i) {
    char nome[32];
    snprintf(nome, sizeof nome, "pbm-%03d.pbm", i);
    const std::string s = lerTudo(nome);
    if (s.empty()) break;
    // "P4" w h, then one byte of white space, then the rows.
    size_t pos = 2;
    auto numero = [&]() {
      while (pos < s.size() && (isspace(static_cast<unsigned char>(s[pos])) || s[pos] == '#')) {
        if (s[pos] == '#') {
          while (pos < s.size() && s[pos] != '\n') ++pos;
        }
        ++pos;
      }
      int v = 0;
      while (pos < s.size() && isdigit(static_cast<unsigned char>(s[pos]))) v = v * 10 + (s[pos++] - '0');
      return v;
    };
    Pontos pg;
    const int w = numero(), h = numero();
    ++pos;
    pg.resize(w, h);
    const int k = (w + 7) / 8;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        pg.set(x, y, (static_cast<unsigned char>(s[pos + static_cast<size_t>(y) * k + x / 8]) >> (7 - x % 8)) & 1);
    out.push_back(pg);
    unlink(nome);
  }
  return out;
}

inline uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A 1-bit BMP as written by a monochrome converter: rows bottom-up, each
// padded to 4 bytes, the palette saying which index is black.
inline Pontos decodificarBmp1(const std::vector<unsigned char>& b) {
  Pontos pg;
  if (b.size() < 62 || b[0] != 'B' || b[1] != 'M') return pg;
  const uint32_t off = le32(&b[10]);
  const int w = static_cast<int32_t>(le32(&b[18])), h = static_cast<int32_t>(le32(&b[22]));
  const uint32_t pal = 14 + le32(&b[14]);
  const bool zeroPreto = b[pal] + b[pal + 1] + b[pal + 2] < b[pal + 4] + b[pal + 5] + b[pal + 6];
  pg.resize(w, h);
  const size_t linha = (static_cast<size_t>(w) + 31) / 32 * 4;
  for (int y = 0; y < h; ++y) {
    const unsigned char* r = &b[off + (static_cast<size_t>(h - 1 - y)) * linha];
    for (int x = 0; x < w; ++x) {
      const bool um = (r[x / 8] >> (7 - x % 8)) & 1;
      pg.set(x, y, um != zeroPreto);
    }
  }
  return pg;
}

// A program named "gs" in ./fakebin, first on PATH from now on: a shell script
// whose body the test gives.
inline void instalarGsFalso(const std::string& corpo) {
  mkdir("fakebin", 0755);
  escrever("fakebin/gs", "#!/bin/sh\n" + corpo + "\n");
  chmod("fakebin/gs", 0755);
  char cwd[4096];
  ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
  const char* path = getenv("PATH");
  setenv("PATH", (std::string(cwd) + "/fakebin:" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
}

// True when no process of this pid is left (the converter was reaped).
inline bool processoAcabou(pid_t pid) { return kill(pid, 0) != 0; }

}  // namespace kvtest
