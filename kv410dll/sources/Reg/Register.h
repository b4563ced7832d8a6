#pragma once
// Validated setters of stored settings. Made for one change: the constructor
// reloads "CONVERSOR.ini" into CFG, the destructor saves CFG back.

class Register {
 public:
  Register();
  ~Register();
  Register(const Register&) = delete;
  Register& operator=(const Register&) = delete;

  // 1 stored; -99 a first character other than '0'/'1'.
  int regEnterFinal(const char* flag);
  int regModoGaveta(const char* flag);
  // 1 stored; -99 outside 1..9999.
  int regLinhasGuilhotina(const char* text);
  // Stores the flag and sends command (flag '1') or ESC t 0 (flag '0'):
  // 1 sent; 0 stored but not sent; -99 invalid flag.
  int regCodepageAutomatico(const char* flag, const char* command);
  // Comma-separated stops 1..255 sent as ESC D n1 .. nk NUL and stored:
  // 1 sent; 0 stored but not sent; -99 invalid list (nothing stored or sent).
  int regTabulacao(const char* list);
};
