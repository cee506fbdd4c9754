// How the command lines read their arguments: positional ones by name, flags, and options followed by a
// whole number. A wrong argument is an ErroreUso that names it ("--items: 'abc' is not a number").
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rovan::cli {

// A mistake in the command line (exit status 2); the message names the argument and what is wrong.
class ErroreUso : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An option followed by a whole number from 0 to massimo.
struct OpzioneNumero {
  const char* nome;
  int64_t massimo = std::numeric_limits<int64_t>::max();
};

// What a command accepts. Every argument beginning with "--" is an option and must be listed.
struct FormaArgomenti {
  std::vector<const char*> posizionali = {};  // names for messages, the required ones first
  size_t obbligatori = 0;                // how many positional ones are required
  std::vector<const char*> flag = {};         // options without a value
  std::vector<OpzioneNumero> numeri = {};
  std::vector<const char*> testi = {};  // options followed by a text
};

struct ArgomentiLetti {
  std::vector<std::string> posizionali;
  std::set<std::string> flag;
  std::map<std::string, int64_t> numeri;
  std::map<std::string, std::string> testi;

  bool Flag(const std::string& nome) const { return flag.count(nome) > 0; }
  int64_t Numero(const std::string& nome, int64_t predefinito) const;
  std::string Testo(const std::string& nome, const std::string& predefinito = {}) const;
};

// The arguments read by forma; throws ErroreUso for an unknown option, a missing or wrong value, a missing
// positional argument or one too many.
ArgomentiLetti LeggiArgomenti(const std::vector<std::string>& args, const FormaArgomenti& forma);

// The whole number testo, from minimo to massimo; throws ErroreUso naming nome otherwise.
int64_t NumeroArgomento(const std::string& nome, const std::string& testo, int64_t minimo,
                        int64_t massimo = std::numeric_limits<int64_t>::max());

}  // namespace rovan::cli
