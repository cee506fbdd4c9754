// The command lines as a catalogue maker and an integrator run them: the built rovan and kalvor programs,
// judged by their exit status, standard output and standard error.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

// Each run's environment starts from this process's own, so the programs see the same PATH and
// locale as the test.
extern char** environ;

namespace {

// What one run of a program gave back: its exit status and every byte it wrote to standard output
// and standard error.
struct Esito {
  int stato = -1;  // the exit status; -1 when the program did not exit normally (a crash)
  // Filled by Esegui from the pipes, in the order the bytes arrived; empty when the program wrote
  // nothing there.
  std::string out, err;
};

// How to start one run. Only argv is required; the other fields default to the plain case of piped
// outputs and an unchanged environment.
struct Avvio {
  // argv[0] must be the program's path, since execve does not search PATH.
  std::vector<std::string> argv = {};
  std::vector<std::pair<std::string, std::string>> env = {};  // set for the program
  std::string uscita = {};    // when not empty, the standard output goes to this file (/dev/full)
  // When true, Esegui opens a pseudo-terminal for standard error, so the program finds a terminal
  // there.
  bool errTerminale = false;  // the standard error is a terminal
};

// A temporary folder that lives as long as the object; copying is deleted so that two objects can
// never remove the same folder.
class Cartella {
 public:
  Cartella() {
    std::string modello = (std::filesystem::temp_directory_path() / "rovan-cli-XXXXXX").string();
    // mkdtemp replaces the six X's of modello in place with a unique name and creates the folder.
    path_ = mkdtemp(modello.data());
  }
  ~Cartella() {
    std::error_code ignorato;
    // The error_code overload reports a failed removal in ignorato instead of throwing from the
    // destructor.
    std::filesystem::remove_all(path_, ignorato);
  }
  Cartella(const Cartella&) = delete;
  Cartella& operator=(const Cartella&) = delete;
  // Only joins the folder and the name with "/"; the file is neither created nor checked.
  std::string File(const std::string& nome) const { return path_ + "/" + nome; }

 private:
  std::string path_;
};

// Runs the program to its end, reading its outputs as they come.
Esito Esegui(const Avvio& a) {
  // The environment is the inherited one minus every variable that a.env sets, then a.env's pairs
  // appended. For example, {"ODBCSYSINI", ini} drops an inherited "ODBCSYSINI=..." but keeps
  // "ODBCSYSINI2=...", because the match includes the "=".
  std::vector<std::string> ambiente;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string voce = *e;
    bool sostituita = false;
    for (const auto& [nome, valore] : a.env) sostituita = sostituita || voce.starts_with(nome + "=");
    if (!sostituita) ambiente.push_back(voce);
  }
  for (const auto& [nome, valore] : a.env) ambiente.push_back(nome + "=" + valore);
  // The pointers point into a.argv and ambiente, which both outlive execve; execve needs each
  // array to end with a null pointer.
  std::vector<char*> argv, envp;
  for (const std::string& s : a.argv) argv.push_back(const_cast<char*>(s.c_str()));
  for (const std::string& s : ambiente) envp.push_back(const_cast<char*>(s.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  // In each pair, [0] is the end the test reads and [1] is the end the child writes.
  int out[2], err[2];
  EXPECT_EQ(pipe(out), 0);
  // openpty puts the terminal's master side in err[0] and its slave side in err[1], so the child's
  // standard error is a terminal while the test still reads from err[0].
  if (a.errTerminale) EXPECT_EQ(openpty(&err[0], &err[1], nullptr, nullptr, nullptr), 0);
  else EXPECT_EQ(pipe(err), 0);
  // O_WRONLY without O_CREAT: the file must already exist, as /dev/full does.
  const int uscita = a.uscita.empty() ? -1 : open(a.uscita.c_str(), O_WRONLY);
  const pid_t figlio = fork();
  // In the child, stdout goes either to the file or to the pipe. If execve returns, the program
  // could not be started and the status is 127.
  if (figlio == 0) {
    dup2(uscita >= 0 ? uscita : out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent closes its copies of the write ends. Otherwise the read ends would never see end of
  // file and the loop would wait for ever.
  close(out[1]);
  close(err[1]);
  if (uscita >= 0) close(uscita);
  Esito esito;
  // Both outputs are polled together. A program that fills one pipe while the test waits only on
  // the other would block, and so would the test.
  std::array<pollfd, 2> fds{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
  std::array<std::string*, 2> testi{&esito.out, &esito.err};
  // aperti counts the streams not yet ended; the loop stops when both have ended.
  for (int aperti = 2; aperti > 0;) {
    if (poll(fds.data(), fds.size(), -1) < 0) break;
    for (size_t i = 0; i < fds.size(); ++i) {
      // A closed stream's fd is set to -1, which poll ignores and which this check skips.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      // A read of zero (end of file) or an error ends that stream; any positive count is kept and
      // the stream stays open.
      if (n > 0) {
        testi[i]->append(buf, static_cast<size_t>(n));
        continue;
      }
      close(fds[i].fd);  // the end; a terminal whose program is gone answers with an error
      fds[i].fd = -1;
      --aperti;
    }
  }
  int stato = 0;
  // waitpid runs only after both outputs have ended. A run killed by a signal gives -1, and one
  // whose exec failed gives 127.
  waitpid(figlio, &stato, 0);
  esito.stato = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
  return esito;
}

// Counts line breaks, so a one-line message "x\n" gives 1, "x" gives 0 and "a\nb\n" gives 2; the
// tests use it to require exactly one line.
size_t Righe(const std::string& testo) { return static_cast<size_t>(std::count(testo.begin(), testo.end(), '\n')); }

// Every test shares one sample price list made once for the whole suite, in a folder removed after
// the last test.
class CommandLineTest : public ::testing::Test {
 protected:
  // The sample is made by the built rovan itself; if that fails, the ASSERT stops the setup and
  // the error text is shown.
  static void SetUpTestSuite() {
    // Heap-allocated so they exist only between setup and teardown, and the folder is removed when
    // the suite ends, not at program exit.
    cartella_ = new Cartella;
    listino_ = new std::string(cartella_->File("listino.sqlite"));
    const Esito e = Esegui({{ROVAN, "sample", *listino_, "--items", "300"}});
    ASSERT_EQ(e.stato, 0) << e.err;
  }
  static void TearDownTestSuite() {
    // The folder goes last: deleting it removes the sample file along with everything the tests
    // created there.
    delete listino_;
    delete cartella_;
  }

  // The program's path is put before the arguments; Esegui({args}) runs with both outputs piped
  // and the environment unchanged.
  static Esito Rovan(std::vector<std::string> args) {
    args.insert(args.begin(), ROVAN);
    return Esegui({args});
  }
  static Esito Kalvor(std::vector<std::string> args) {
    args.insert(args.begin(), KALVOR);
    return Esegui({args});
  }
  static std::string File(const std::string& nome) { return cartella_->File(nome); }

  static Cartella* cartella_;
  static std::string* listino_;  // a sample of 300 items
};

Cartella* CommandLineTest::cartella_ = nullptr;
std::string* CommandLineTest::listino_ = nullptr;

// Opening never creates a file; each failure is one line naming the price list and the cause, and the
// status is 1, whatever the command.
TEST_F(CommandLineTest, APriceListThatCannotBeOpenedIsOneLineNamingItsCause) {
  const std::string mancante = File("mancante.sqlite");
  const std::string vuoto = File("vuoto.sqlite");
  std::ofstream(vuoto).close();  // SQLite takes an empty file for an empty database
  const std::string testo = File("testo.txt");
  std::ofstream(testo) << "not a database, but long enough to be read as one: a header and then some more text\n";
  // The connection text holds a password; the failure line must show it as *** and never as
  // written.
  const std::string odbc = "provider=NessunDriver;Data Source=srv;User ID=sa;Password=Segreto42";
  struct Caso {
    std::string listino;
    std::string causa;  // the line's end; empty: any driver's text
  } casi[] = {
      {mancante, mancante + ": no such file"},
      {"provider=sqlite;Database=" + mancante, "provider=sqlite;Database=" + mancante + ": no such file"},
      {vuoto, vuoto + ": not a price list: table opzioni missing"},
      {testo, testo + ": file is not a database"},
      {odbc, ""},
  };
  // Five price lists times four commands gives twenty runs. Each must fail with status 1, write
  // nothing on standard output and write one line on standard error.
  for (const Caso& c : casi) {
    for (const std::vector<std::string>& comando :
         {std::vector<std::string>{"info", c.listino}, {"tree", c.listino}, {"json", c.listino}, {"find", c.listino, "*"}}) {
      const Esito e = Rovan(comando);
      // The line begins with the program and the command, for example "rovan info: ".
      const std::string prima = "rovan " + comando[0] + ": ";
      EXPECT_EQ(e.stato, 1) << comando[0] << " " << c.listino;
      EXPECT_EQ(e.out, "") << comando[0] << " " << c.listino;
      if (!c.causa.empty()) {
        EXPECT_EQ(e.err, prima + c.causa + "\n");
      } else {
        EXPECT_EQ(Righe(e.err), 1u) << e.err;
        EXPECT_TRUE(e.err.starts_with(prima + "provider=NessunDriver;Data Source=srv;User ID=sa;Password=***: ")) << e.err;
        EXPECT_EQ(e.err.find("Segreto42"), std::string::npos) << e.err;
      }
    }
  }
  // Neither a missing path nor an empty file is changed: no file is created and no byte is
  // written.
  EXPECT_FALSE(std::filesystem::exists(mancante));
  EXPECT_EQ(std::filesystem::file_size(vuoto), 0u);
}

// The host's commands say what failed and exit non-zero: an unknown code, a tab no tree has, a command line
// the container does not recognise, a plug-in file without the entry point.
TEST_F(CommandLineTest, KalvorSaysWhatFailed) {
  // A failed image command must not leave this file behind.
  const std::string png = File("nessuna.png");
  struct Caso {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    // Only the last line of standard error is checked, because kalvor may first print its own
    // lines from loading the price list.
    std::string ultimaRiga;
    std::string out;
  } casi[] = {
      {{"--listino", *listino_, "item", "NOPE"}, {}, "kalvor item: no definition of the code 'NOPE'", ""},
      {{"--listino", *listino_, "item", "NOPE", File("nope.txt")}, {}, "kalvor item: no definition of the code 'NOPE' written to " + File("nope.txt"), ""},
      {{"--listino", *listino_, "image", "NOPE", png}, {}, "kalvor image: no picture of the code 'NOPE'", ""},
      {{"--listino", *listino_, "codes", "999"}, {}, "kalvor codes: no tab has the id 999", ""},
      {{"--listino", *listino_, "codes", "1", "999"}, {}, "kalvor codes: no tab has the id 999", ""},
      {{"--listino", *listino_, "command", "nonsense"}, {}, "kalvor command: 'nonsense' was not recognised or not done (-1)", "-1\n"},
      {{"tree"}, {{"ROVAN_PLUGIN", GESTIONALE_LIBRARY}}, "kalvor: " GESTIONALE_LIBRARY " exports no get_InstanceByName", ""},
  };
  for (const Caso& c : casi) {
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), KALVOR);
    const Esito e = Esegui({argv, c.env});
    EXPECT_EQ(e.stato, 1) << c.ultimaRiga << "\n" << e.err;
    // The message must be the whole last line, not merely the end of a longer line; the second
    // form covers a message that is standard error's only line.
    EXPECT_TRUE(e.err.ends_with("\n" + c.ultimaRiga + "\n") || e.err == c.ultimaRiga + "\n") << e.err;
    // Only the unrecognised container command writes its result code, -1, on standard output.
    EXPECT_EQ(e.out, c.out) << c.ultimaRiga;
  }
  EXPECT_FALSE(std::filesystem::exists(png));
  // What exists is still found.
  const Esito trovato = Kalvor({"--listino", *listino_, "codes", "1", "2"});
  EXPECT_EQ(trovato.stato, 0) << trovato.err;
  EXPECT_NE(trovato.out, "");
}

TEST_F(CommandLineTest, WebrovanAnswersHelpAndVersionAndSaysWhatFailed) {
  const Esito versione = Esegui({{WEBROVAN, "--version"}});
  EXPECT_EQ(versione.stato, 0);
  // rfind with position 0 matches only at the start, so this checks a prefix.
  EXPECT_EQ(versione.out.rfind("webrovan ", 0), 0u) << versione.out;
  const Esito aiuto = Esegui({{WEBROVAN, "serve", "--help"}});
  EXPECT_EQ(aiuto.stato, 0);
  EXPECT_EQ(aiuto.out.rfind("usage: webrovan serve CONNECTION [--port N] [--bind ADDRESS] [--version N] [--cert FILE --key FILE]\n", 0), 0u);
  EXPECT_EQ(aiuto.err, "");
  struct Caso {
    std::vector<std::string> args;
    int stato;
    std::string err;
  } casi[] = {
      {{}, 2, "webrovan: a COMMAND is missing (webrovan --help describes them)\n"},
      {{"publish"}, 2, "webrovan: 'publish' is not a command (webrovan --help describes them)\n"},
      {{"serve"}, 2, "webrovan serve: CONNECTION is missing\n"},
      {{"serve", *listino_, "--port", "70000"}, 2, "webrovan serve: --port: '70000' is too large\n"},
      {{"serve", *listino_, "--bind"}, 2, "webrovan serve: --bind: the value is missing\n"},
      {{"serve", *listino_, "--cert", File("c.pem")}, 2, "webrovan serve: --cert and --key go together\n"},
      {{"serve", *listino_, "--cert", File("c.pem"), "--key", File("k.pem")}, 1,
       "webrovan serve: " + File("c.pem") + ", " + File("k.pem") + ": not a certificate and its private key\n"},
      {{"serve", File("nessuno.sqlite")}, 1, "webrovan serve: " + File("nessuno.sqlite") + ": no such file\n"},
      {{"serve", *listino_, "--bind", "256.0.0.1", "--port", "0"}, 1, "webrovan serve: 256.0.0.1:0: cannot listen there\n"},
  };
  for (const Caso& c : casi) {
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), WEBROVAN);
    const Esito e = Esegui({argv});
    EXPECT_EQ(e.stato, c.stato) << e.err;
    EXPECT_EQ(e.err, c.err);
    EXPECT_EQ(e.out, "");
  }
}

TEST_F(CommandLineTest, VersionAndHelpGoToTheStandardOutput) {
  struct Caso {
    std::vector<std::string> argv;
    std::string inizio;
  } casi[] = {
      {{ROVAN, "--version"}, "rovan "},
      {{KALVOR, "--version"}, "kalvor "},
      {{ROVAN, "--help"}, "usage: rovan COMMAND [ARGS]\n"},
      {{ROVAN, "help"}, "usage: rovan COMMAND [ARGS]\n"},
      {{KALVOR, "--help"}, "usage: kalvor "},
      {{ROVAN, "help", "tree"}, "usage: rovan tree CONNECTION\n  the tab tree"},
      {{ROVAN, "tree", "--help"}, "usage: rovan tree CONNECTION\n  the tab tree"},
      {{ROVAN, "sample", "--help"}, "usage: rovan sample FILE [--items N] [--seed S] [--shape sample|wide] [--index]\n"},
  };
  for (const Caso& c : casi) {
    const Esito e = Esegui({c.argv});
    // Every case has an argv[1], which names the run in a failure message.
    EXPECT_EQ(e.stato, 0) << c.argv[1];
    EXPECT_EQ(e.err, "") << c.argv[1];
    EXPECT_TRUE(e.out.starts_with(c.inizio)) << e.out;
  }
  // The version is the program's name, three dot-separated numbers and a line break, with nothing
  // else.
  EXPECT_TRUE(std::regex_match(Rovan({"--version"}).out, std::regex("rovan [0-9]+\\.[0-9]+\\.[0-9]+\n")));
}

// A mistake in the command line is one line naming the argument at fault, status 2, and nothing done.
TEST_F(CommandLineTest, AMistakeNamesItself) {
  // No failing sample or create call below may create this file.
  const std::string nuovo = File("nuovo.sqlite");
  struct Caso {
    std::vector<std::string> argv;
    std::string err;
  } casi[] = {
      {{ROVAN}, "rovan: a COMMAND is missing (rovan help lists the commands)\n"},
      {{ROVAN, "nonsense"}, "rovan: 'nonsense' is not a command (rovan help lists them)\n"},
      {{ROVAN, "help", "nonsense"}, "rovan help: 'nonsense' is not a command (rovan help lists them)\n"},
      {{ROVAN, "sample", nuovo, "--items", "abc"}, "rovan sample: --items: 'abc' is not a number\n"},
      {{ROVAN, "sample", nuovo, "--items", "-5"}, "rovan sample: --items: '-5' is less than 0\n"},
      {{ROVAN, "sample", nuovo, "--seed"}, "rovan sample: --seed: the value is missing\n"},
      {{ROVAN, "sample", nuovo, "--itmes", "5"}, "rovan sample: --itmes: unknown option\n"},
      {{ROVAN, "sample", nuovo, "--shape", "round"}, "rovan sample: --shape: 'round' is neither sample nor wide\n"},
      {{ROVAN, "tree"}, "rovan tree: CONNECTION is missing\n"},
      {{ROVAN, "tree", "a", "b"}, "rovan tree: unexpected argument 'b'\n"},
      {{ROVAN, "find", "a"}, "rovan find: PATTERN is missing\n"},
      {{ROVAN, "find", "a", "*", "--max", "x"}, "rovan find: --max: 'x' is not a number\n"},
      {{ROVAN, "find", "a", "*", "--max", "2147483648"}, "rovan find: --max: '2147483648' is too large\n"},
      {{ROVAN, "sample", nuovo, "--items", "99999999999999999999"}, "rovan sample: --items: '99999999999999999999' is too large\n"},
      {{ROVAN, "picture", "a", "10"}, "rovan picture: H is missing\n"},
      {{ROVAN, "picture", "a", "10", "0", "b.png"}, "rovan picture: H: '0' is less than 1\n"},
      {{ROVAN, "picture", "a", "2147483648", "10", "b.png"}, "rovan picture: W: '2147483648' is too large\n"},
      {{ROVAN, "upgrade", "a", "--report"}, "rovan upgrade: --report: the value is missing\n"},
      {{ROVAN, "copy", "a"}, "rovan copy: FILE is missing\n"},
      {{ROVAN, "create", nuovo, "--structure"}, "rovan create: --structure: unknown option\n"},
      {{KALVOR, "--listino"}, "kalvor: --listino: the value is missing\n"},
      {{KALVOR, "--frob"}, "kalvor: --frob: unknown option\n"},
      {{KALVOR, "info", "x"}, "kalvor info: unexpected argument 'x'\n"},
  };
  for (const Caso& c : casi) {
    const Esito e = Esegui({c.argv});
    EXPECT_EQ(e.stato, 2) << c.err;
    EXPECT_EQ(e.err, c.err);
    EXPECT_EQ(e.out, "") << c.err;
  }
  EXPECT_FALSE(std::filesystem::exists(nuovo));
  // The host's own mistakes come after its messages of loading the price list.
  for (const auto& [args, riga] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--listino", *listino_, "codes", "abc"}, "kalvor codes: ID: 'abc' is not a number\n"},
           {{"--listino", *listino_, "codes", "1", "2147483648"}, "kalvor codes: ID2: '2147483648' is too large\n"},
           {{"--listino", *listino_, "codes"}, "kalvor codes: expected ID [ID2]\n"},
           {{"--listino", *listino_, "nonsense"}, "kalvor nonsense: not a command (kalvor --help lists them)\n"}}) {
    const Esito e = Kalvor(args);
    EXPECT_EQ(e.stato, 2) << riga;
    EXPECT_TRUE(e.err.ends_with(riga)) << e.err;
  }
}

// The system's own messages pass through as they are.
TEST_F(CommandLineTest, TheSystemsMessagesPassThrough) {
  // Making a sample over an existing file fails, and the system's Italian text follows the file
  // name unchanged.
  const Esito e = Rovan({"sample", *listino_});
  EXPECT_EQ(e.stato, 1);
  EXPECT_EQ(e.err, "rovan sample: " + *listino_ + " file già presente\n");
}

// The whole content of a file.
std::string Contenuto(const std::string& file) {
  // Read in binary mode so line breaks stay as stored; a missing file gives an empty string.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// info's lines after the one that names the price list.
std::string SenzaNome(const std::string& info) {
  // Removes the one line that starts at "DesDBListino: ", up to and including its line break. For
  // example "a\nDesDBListino: x\nb\n" gives "a\nb\n".
  const size_t desDB = info.find("DesDBListino: ");
  return info.substr(0, desDB) + info.substr(info.find('\n', desDB) + 1);
}

// A new price list, a copy and an upgrade: what each says, and files that are refused stay as they were.
TEST_F(CommandLineTest, CreateCopyAndUpgrade) {
  const std::string nuovo = File("creato.sqlite");
  Esito e = Rovan({"create", nuovo});
  EXPECT_EQ(e.stato, 0) << e.err;
  EXPECT_EQ(e.out, nuovo + ": a new price list at table version 20\n");
  e = Rovan({"info", nuovo});
  // A newly created list is at table version 20, with primary characteristic 1 and one group.
  EXPECT_NE(e.out.find("table version: 20\nprimary characteristic: 1\n"), std::string::npos) << e.out;
  EXPECT_NE(e.out.find("gruppi: 1\n"), std::string::npos) << e.out;
  const std::string struttura = File("struttura.sqlite");
  e = Rovan({"create", struttura, "--structure-only"});
  EXPECT_EQ(e.stato, 0) << e.err;
  // A structure-only list reports table version -1.
  EXPECT_NE(Rovan({"info", struttura}).out.find("table version: -1\n"), std::string::npos);

  const std::string copia = File("copia.sqlite");
  e = Rovan({"copy", *listino_, copia});
  EXPECT_EQ(e.stato, 0) << e.err;
  EXPECT_TRUE(e.out.starts_with(copia + ": a copy of " + *listino_ + " at table version 20, in ")) << e.out;
  // The copy's info matches the source's in every line except the one naming the list.
  EXPECT_EQ(SenzaNome(Rovan({"info", copia}).out), SenzaNome(Rovan({"info", *listino_}).out));

  // Refusals: the file is already there, the source is missing, the folder does not exist.
  const std::string prima = Contenuto(nuovo);
  const std::string mancante = File("mancante.sqlite");
  const std::string senzaCartella = File("nessuna/cartella.sqlite");
  struct Caso {
    std::vector<std::string> args;
    std::string err;
  } casi[] = {
      {{"create", nuovo}, "rovan create: " + nuovo + " file già presente\n"},
      {{"copy", *listino_, nuovo}, "rovan copy: " + nuovo + " file già presente\n"},
      {{"copy", mancante, File("da_mancante.sqlite")}, "rovan copy: " + mancante + ": no such file\n"},
      {{"create", senzaCartella}, ""},
      {{"copy", *listino_, senzaCartella}, "rovan copy: Impossibile scrivere il file " + senzaCartella + "\n"},
      {{"upgrade", nuovo}, "rovan upgrade: " + nuovo + ": Funzione non implementata per SQLite\n"},
  };
  // Each refusal has status 1 and no output. An empty expected text accepts any single-line
  // message, because the text for a missing folder depends on the system.
  for (const Caso& c : casi) {
    e = Rovan(c.args);
    EXPECT_EQ(e.stato, 1) << c.args[0];
    EXPECT_EQ(e.out, "") << c.args[0];
    if (!c.err.empty()) EXPECT_EQ(e.err, c.err);
    else EXPECT_EQ(Righe(e.err), 1u) << e.err;
  }
  // The refused create and copy left the existing file byte for byte as it was.
  EXPECT_EQ(Contenuto(nuovo), prima);
  EXPECT_FALSE(std::filesystem::exists(mancante));
  EXPECT_FALSE(std::filesystem::exists(File("da_mancante.sqlite")));
  // No refused command created the missing folder.
  EXPECT_FALSE(std::filesystem::exists(File("nessuna")));
}

// The upgrade of a price list reached as an SQL Server database (the SQLite3 ODBC driver registered under an
// SQL Server provider name): the trial prints the report and writes it and the pre-script; the real run
// then reports the same.
TEST_F(CommandLineTest, UpgradeReportAndPrescript) {
  // ODBCSYSINI makes unixODBC read odbcinst.ini from this folder. That file registers the SQLite
  // ODBC driver under the name SQLNCLI10, which the connection text then uses as its provider.
  const std::string ini = File("odbc");
  std::filesystem::create_directories(ini);
  std::ofstream(ini + "/odbcinst.ini") << "[SQLNCLI10]\nDriver=" ROVAN_SQLITE_ODBC_DRIVER "\n";
  std::ofstream(ini + "/odbc.ini").close();
  const std::string file = File("server.sqlite");
  // The test works on a copy, so the shared sample stays untouched for the other tests.
  std::filesystem::copy_file(*listino_, file);
  const std::string connessione = "Provider=SQLNCLI10;Data Source=" + file;
  const std::string report = File("report.txt"), prescript = File("prescript.sql");
  const std::string prima = Contenuto(file);
  const Esito prova = Esegui({{ROVAN, "upgrade", connessione, "--trial", "--report", report, "--prescript", prescript},
                              {{"ODBCSYSINI", ini}}});
  EXPECT_EQ(prova.stato, 0) << prova.err;
  EXPECT_EQ(prova.err, "");
  // The trial lists queries 1 to 24, each with NO at version 20, and ends with the trial's own
  // line.
  EXPECT_TRUE(prova.out.starts_with("Query 1 NO \nQuery 2 NO \n")) << prova.out;
  EXPECT_TRUE(prova.out.ends_with("Query 24 NO \ntrial: nothing was changed\n")) << prova.out;  // at version 20
  std::string righe = Contenuto(report);
  EXPECT_NE(righe.find("Query 11 SI \r\n"), std::string::npos) << righe;
  // Turns each "\r\n" into "\n" by erasing the '\r'. p is left on the '\n', so the next search
  // starts after it. For example "A\r\nB\r\n" becomes "A\nB\n".
  for (size_t p = righe.find("\r\n"); p != std::string::npos; p = righe.find("\r\n", p)) righe.erase(p, 1);
  // The report file holds the same lines as the standard output, apart from line endings and the
  // trial's closing line.
  EXPECT_EQ(righe + "trial: nothing was changed\n", prova.out);
  EXPECT_EQ(Contenuto(prescript), "\r\n/*NO ERROR*/\r\nUPDATE composti SET CmpBlob = CmpBlob \r\nGO\r\n");
  // The trial leaves the database file byte for byte as it was.
  EXPECT_EQ(Contenuto(file), prima);

  const Esito reale = Esegui({{ROVAN, "upgrade", connessione}, {{"ODBCSYSINI", ini}}});
  EXPECT_EQ(reale.stato, 0) << reale.err;
  // The real run prints the same report without the closing line of the trial.
  EXPECT_EQ(reale.out + "trial: nothing was changed\n", prova.out);
}

// Output that does not reach the disk is a failure, not a success.
TEST_F(CommandLineTest, OutputToAFullDiskFails) {
  // Each of these commands writes to a standard output that rejects every write.
  for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
           {ROVAN, "tree", *listino_},
           {ROVAN, "json", *listino_},
           {ROVAN, "info", *listino_},
           {ROVAN, "find", *listino_, "*"},
           {ROVAN, "--help"},
           {KALVOR, "--listino", *listino_, "tree"},
           {KALVOR, "--version"}}) {
    // Writes to /dev/full fail with ENOSPC, so each program must notice the failure and exit with
    // status 1.
    const Esito e = Esegui({argv, {}, "/dev/full"});
    EXPECT_EQ(e.stato, 1) << argv[1];
    EXPECT_TRUE(e.err.ends_with(": cannot write the output: No space left on device\n")) << e.err;
  }
  // Here /dev/full is the output file named on the command line, and the message names that file
  // instead of the standard output.
  const Esito file = Rovan({"json", *listino_, "/dev/full"});
  EXPECT_EQ(file.stato, 1);
  EXPECT_EQ(file.err, "rovan json: /dev/full: No space left on device\n");
  // The failed command did not replace or remove /dev/full.
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// On a terminal the long commands show their progress on the standard error; elsewhere they keep it quiet,
// and the output is the same either way.
TEST_F(CommandLineTest, TreeAndJsonShowProgressOnATerminal) {
  // Each command runs twice, once with standard error piped and once with it on a terminal; the
  // standard outputs must be identical.
  for (const std::string& comando : std::vector<std::string>{"tree", "json"}) {
    const Esito quieto = Esegui({{ROVAN, comando, *listino_}});
    EXPECT_EQ(quieto.stato, 0) << quieto.err;
    EXPECT_EQ(quieto.err, "");
    EXPECT_NE(quieto.out, "");
    // The fourth field asks for a terminal on standard error; the empty third field leaves
    // standard output piped.
    const Esito terminale = Esegui({{ROVAN, comando, *listino_}, {}, "", true});
    EXPECT_EQ(terminale.stato, 0) << terminale.err;
    EXPECT_EQ(terminale.out, quieto.out);
    EXPECT_NE(terminale.err.find("Restoring the tabs of " + *listino_), std::string::npos) << terminale.err;
    // The restore has no steps to count: its line shows no bar that would jump from empty to full.
    EXPECT_NE(terminale.err.find("Restoring the tabs of " + *listino_ + "..."), std::string::npos) << terminale.err;
    EXPECT_EQ(terminale.err.find("Restoring the tabs of " + *listino_ + " ["), std::string::npos) << terminale.err;
    // The writing step has a bar, and its full form ends in "#] ".
    EXPECT_NE(terminale.err.find(comando == "tree" ? "Writing the tabs" : "Writing the JSON text"), std::string::npos)
        << terminale.err;
    EXPECT_NE(terminale.err.find("#] "), std::string::npos) << terminale.err;  // a full bar
  }
}

}  // namespace
