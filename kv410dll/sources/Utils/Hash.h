#pragma once
// Block hash framework and SHA-1 (FIPS 180) on it. The digest reads as bytes
// (operator void*) or lower-case hex (operator char*).
#include <cstdint>

namespace SDK {

// A readable source for the file forms of the hash: Open prepares reading
// from the start, Read gives up to n bytes (0 or less at the end), Close ends.
class FILE {
 public:
  virtual ~FILE() {}
  virtual int Open() = 0;
  virtual long Read(void* buffer, unsigned long n) = 0;
  virtual int Close() = 0;
};

class HASH {
 public:
  HASH();
  virtual ~HASH();
  virtual const char* NameOf();
  virtual void Start();
  virtual void Update(const void* data, unsigned long length);
  virtual void Finish();
  virtual operator char*();
  virtual operator void*();
  virtual HASH& operator<<(const void* text);
  virtual int operator<<(SDK::FILE& file);

  HASH& HashOf(const void* text);
  HASH& HashOf(const void* data, unsigned long length);
  HASH& HashOf(SDK::FILE& file);
  void Update(unsigned char byte);
  void Update(char byte);
  HASH& operator<<(unsigned char byte);
  HASH& operator<<(char byte);

 protected:
  virtual void Process(unsigned char* block);
  virtual void UpdateHash();

  int digestBits;
  unsigned char digest[128];
  uint32_t byteCount;
  unsigned char state[128];
  unsigned char block[128];
  bool bigEndian;
  uint32_t blockSize;
  uint32_t lengthSize;
  uint32_t wordSize;
  char hexText[257];
};

class SHA1 : public HASH {
 public:
  SHA1();
  explicit SHA1(const void* text);
  SHA1(const void* data, unsigned long length);
  explicit SHA1(SDK::FILE& file);
  const char* NameOf() override;
  void Start() override;

 protected:
  void Process(unsigned char* block) override;
};

}  // namespace SDK
