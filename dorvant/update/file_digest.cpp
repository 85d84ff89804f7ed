/*
 * Hashes an open file through OpenSSL functions resolved at run time, or through
 * QCryptographicHash when one of them cannot be had. sha256HexOf chooses by the process-wide table
 * that crypto() fills on its first call. Both ways pull the file through readWhole, which starts
 * at the file's current position, so the caller passes it open and at its beginning.
 */
#include "file_digest.h"

#include "gearbin/logger.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLibrary>

#include <type_traits>

#include <openssl/evp.h>

namespace {

// Small enough for the int that QByteArray and addData take, so the casts of chunk sizes below
// lose nothing.
constexpr qint64 kHashChunk = 1024 * 1024;

// The OpenSSL calls the digest makes, from the library loaded when first asked.
struct Crypto {
  // decltype takes only the type from the OpenSSL header; the function is not referenced, so the
  // program needs no link to the library.
  decltype(&EVP_MD_CTX_new) ctxNew = nullptr;
  decltype(&EVP_MD_CTX_free) ctxFree = nullptr;
  decltype(&EVP_sha256) sha256 = nullptr;
  decltype(&EVP_DigestInit_ex) init = nullptr;
  decltype(&EVP_DigestUpdate) update = nullptr;
  decltype(&EVP_DigestFinal_ex) final = nullptr;

  bool complete() const { return ctxNew && ctxFree && sha256 && init && update && final; }
};

// Loaded once for the process, and kept; null members when the library or a call is missing.
const Crypto& crypto() {
  // Initialisation of a local static runs once even when several threads arrive together; the
  // others wait for it.
  static const Crypto loaded = [] {
    Crypto calls;
    // QLibrary's destructor does not unload the library, so the resolved pointers outlive this
    // local object.
    QLibrary library(QStringLiteral("crypto"), 3);
    if (!library.load()) {
      Logger::instance()->LogInfo(QStringLiteral("digests with Qt's SHA-256: ") + library.errorString());
      return calls;
    }
    const auto resolve = [&library](auto& call, const char* name) {
      call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
    };
    resolve(calls.ctxNew, "EVP_MD_CTX_new");
    resolve(calls.ctxFree, "EVP_MD_CTX_free");
    resolve(calls.sha256, "EVP_sha256");
    resolve(calls.init, "EVP_DigestInit_ex");
    resolve(calls.update, "EVP_DigestUpdate");
    resolve(calls.final, "EVP_DigestFinal_ex");
    if (!calls.complete())
      Logger::instance()->LogInfo(QStringLiteral("digests with Qt's SHA-256: %1 lacks a call").arg(library.fileName()));
    return calls;
  }();
  return loaded;
}

// Feeds `add` the whole file, a chunk at a time; false when it does not read or `add` fails.
template <typename Add>
bool readWhole(QFile& file, Add add) {
  QByteArray chunk(static_cast<int>(kHashChunk), Qt::Uninitialized);
  while (true) {
    const qint64 got = file.read(chunk.data(), kHashChunk);
    if (got < 0) return false;
    // A file with no bytes ends here at once and gets the digest of empty input, not the empty
    // result that means failure.
    if (got == 0) return true;
    if (!add(chunk.constData(), got)) return false;
  }
}

QByteArray withOpenSsl(const Crypto& calls, QFile& file) {
  EVP_MD_CTX* const context = calls.ctxNew();
  if (context == nullptr) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const bool hashed =
      calls.init(context, calls.sha256(), nullptr) == 1 &&
      readWhole(file, [&](const char* bytes,
                          qint64 size) { return calls.update(context, bytes, static_cast<size_t>(size)) == 1; }) &&
      calls.final(context, digest, &length) == 1;
  // Freed before the outcome is looked at, so a failed step releases the context too.
  calls.ctxFree(context);
  if (!hashed) return {};
  return QByteArray(reinterpret_cast<const char*>(digest), static_cast<int>(length)).toHex();
}

QByteArray withQt(QFile& file) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!readWhole(file, [&](const char* bytes, qint64 size) {
        hash.addData(bytes, static_cast<int>(size));
        return true;
      }))
    return {};
  return hash.result().toHex();
}

}  // namespace

QByteArray sha256HexOf(QFile& file) {
  const Crypto& calls = crypto();
  return calls.complete() ? withOpenSsl(calls, file) : withQt(file);
}
