// The two stand-in programs as scripts/run starts them (on free ports here): the console of
// vy-devserver takes every line it is given, in order, and answers "help"; and vy-devserver and
// vy-http-standin tell the same of every demo user, room and group, each picture they name being
// on the image host.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "peer/wire_frame.h"
#include "roomserver.pb.h"
#include "signalling/demo_users.h"
#include "signalling/features/gift_catalogue.h"
#include "terminal_protocol.pb.h"

namespace {

namespace tp = TerminalProtocol;
namespace rs = roomserver;
using Clock = std::chrono::steady_clock;

// A program of the tree with its standard input and output on pipes (its standard error on the
// output too, when asked); killed when it goes.
class Program {
 public:
  // Both pipes exist before the fork, so parent and child each hold all four ends and close or
  // drop the two they do not use. A failed exec ends the child with status 127, through _exit so
  // that the test's own exit handlers do not run twice.
  explicit Program(std::vector<std::string> args, bool errorsToo = false) {
    int in[2];
    int out[2];
    // Close-on-exec keeps these ends out of programs started later; a second program holding a
    // copy of the first one's input end would keep that input from ever ending. The dup2 copies in
    // the child do not carry the flag, so its standard streams survive the exec.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      // Output and errors share one pipe here, so Line() gives them in the order they were
      // written.
      if (errorsToo) ::dup2(out[1], STDERR_FILENO);
      // execv wants a null-terminated array of writable pointers. They point into args, which
      // lives until the exec replaces the process.
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  // Waits for the process after the signal, so whatever the program removes as it ends is gone
  // when the destructor returns; the named pipe test counts on that.
  ~Program() {
    if (input_ >= 0) ::close(input_);
    // pid_ is -1 after a failed fork or once Status() has reaped the child. kill(-1) would signal
    // every process the user may signal, hence the check.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(output_);
  }

  // As a program started in the background has it: nothing more to read.
  void CloseInput() {
    ::close(input_);
    // Tells the destructor that the descriptor is closed already; its number may belong to
    // something else by then.
    input_ = -1;
  }

  void Write(const std::string& text) {
    // One write may take only a part of the text, so the loop goes on from the first byte not yet
    // taken.
    for (size_t done = 0; done < text.size();) {
      const ssize_t wrote = ::write(input_, text.data() + done, text.size() - done);
      if (wrote <= 0) throw std::runtime_error("write");
      done += static_cast<size_t>(wrote);
    }
  }

  // The program's exit status, once it ended by itself; -1 when it had not within 10 s.
  int Status() {
    const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (Clock::now() < until) {
      // WNOHANG makes this a look rather than a wait; the empty poll below sleeps 10 ms between
      // looks, which keeps the deadline in force.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // The child is reaped and its number may be given out again, so the destructor must not
        // signal it.
        pid_ = -1;
        // A program that a signal ended has no exit status and gives -1 as well.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      ::poll(nullptr, 0, 10);
    }
    return -1;
  }

  // The next line of the output; none once 10 s passed without one or the program ended.
  std::optional<std::string> Line() {
    // One deadline for the whole line, however many reads it takes to complete it.
    const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
    for (;;) {
      // Looks at the kept text first: one read may bring several lines, and those after the first
      // are served without touching the pipe.
      if (const size_t end = pending_.find('\n'); end != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
      }
      // Recomputed on each round, so a line that trickles in cannot stretch the 10 s.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      pollfd p{output_, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return std::nullopt;
      char buffer[4096];
      const ssize_t got = ::read(output_, buffer, sizeof buffer);
      // Zero is the end of the output. Text left without a newline is not returned as a line.
      if (got <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<size_t>(got));
    }
  }

  // The port of the first line that begins with `prefix` and ends in ":<port>".
  int PortAfter(const std::string& prefix) {
    // Lines that do not match are used up, so a second call with the same prefix finds the next
    // such line. Each line has its own 10 s; -1 means that the output stopped first.
    while (const std::optional<std::string> line = Line()) {
      if (line->compare(0, prefix.size(), prefix) == 0) return std::stoi(line->substr(line->rfind(':') + 1));
    }
    return -1;
  }

 private:
  // The child to signal and reap; -1 when there is none.
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  // Bytes read past the last line returned, kept for the next call of Line().
  std::string pending_;
};

// Port 0 lets the system choose, so parallel runs do not collide; the tests read the chosen port
// from the output. The object is built straight in the caller's variable: a copy would bring a
// second destructor for the same process and descriptors.
Program DevServer() { return Program({VY_DEVSERVER, "--ports", "0,0,0"}); }

// One signalling connection, signed in as a demo user.
class SignedIn {
 public:
  // Connects over loopback and signs in before the constructor returns, so a test can ask at once.
  // A failed connect throws, while an unanswered login only leaves the login message empty.
  SignedIn(int port, const devserver::DemoUser& user) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("connect");
    tp::LoginRequest request;
    request.set_login_name(user.account);
    request.set_password(user.password_digest);
    request.set_online_state(1);
    request.set_terminal_type(6);
    login = Ask<tp::LoginResponse>(vycmd::kLogin, request);
  }
  ~SignedIn() { ::close(fd_); }

  // The answer to a request; an empty message when none came within 5 s.
  template <typename Answer>
  Answer Ask(uint16_t cmd, const google::protobuf::MessageLite& request) {
    // Counted per connection from 1, which the login takes. The answer is known by this number.
    const uint32_t cseq = ++cseq_;
    const std::string frame =
        devserver::EncodeWireFrame(devserver::WireFrame{1, cmd, 4, 0, cseq, request.SerializePartialAsString()});
    ::send(fd_, frame.data(), frame.size(), MSG_NOSIGNAL);
    Answer answer;
    for (;;) {
      // Empties the reader of whole frames before waiting on the socket, since one read may hold
      // several.
      while (auto got = reader_.Next()) {
        // Requests go out with mode 1 and answers come with mode 2. A frame that differs in
        // command, mode or number is dropped, so what the server sends on its own is not taken for
        // the answer.
        if (got->cmd == cmd && got->mode == 2 && got->cseq == cseq) {
          answer.ParseFromString(got->body);
          return answer;
        }
      }
      pollfd p{fd_, POLLIN, 0};
      char buffer[4096];
      // The 5 s begin anew with each wait, so other frames that arrive in between lengthen the
      // whole.
      if (::poll(&p, 1, 5000) <= 0) return answer;
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) return answer;
      reader_.Feed(buffer, static_cast<size_t>(got));
    }
  }

  // The login's answer, from which the tests read the user's own name, number and avatar.
  tp::LoginResponse login;

 private:
  int fd_;
  uint32_t cseq_ = 0;
  // Keeps a frame cut off at the end of one read until the rest arrives, across calls of Ask too.
  devserver::WireFrameReader reader_;
};

// The members of a flat JSON object's text as written (strings without their quotes; the stand-ins
// escape nothing the demo world's texts hold).
std::map<std::string, std::string> Members(const std::string& object) {
  // Reads {"id":7,"name":"Bo"} thus: the key's quotes are at 1 and 4, the colon at 5, the value
  // runs from 6 to the comma at 7, so id is "7"; the search goes on from the comma and finds name,
  // "Bo".
  std::map<std::string, std::string> members;
  size_t at = 0;
  while ((at = object.find('"', at)) != std::string::npos) {
    const size_t key_end = object.find('"', at + 1);
    // A quoted text not directly followed by a colon is no key, and the scan ends with what it
    // has. The colon and the value must stand without spaces.
    if (key_end == std::string::npos || object[key_end + 1] != ':') break;
    const std::string key = object.substr(at + 1, key_end - at - 1);
    size_t value = key_end + 2;
    size_t end;
    if (object[value] == '"') {
      end = object.find('"', value + 1);
      members[key] = object.substr(value + 1, end - value - 1);
      // Steps over the closing quote, which would otherwise be taken for the opening quote of the
      // next key.
      ++end;
    } else {
      // A number or literal ends at the comma or at the object's brace.
      end = object.find_first_of(",}", value);
      members[key] = object.substr(value, end - value);
    }
    at = end;
  }
  return members;
}

// The objects of the document's "list" array.
std::vector<std::map<std::string, std::string>> ListOf(const std::string& document) {
  std::vector<std::map<std::string, std::string>> rows;
  // Without a list, as in the empty text of a failed Get, the loop is not entered and there are no
  // rows.
  size_t at = document.find("\"list\":[");
  while (at != std::string::npos && (at = document.find('{', at)) != std::string::npos) {
    // The first closing brace ends the row, so the rows must be flat objects.
    const size_t end = document.find('}', at);
    rows.push_back(Members(document.substr(at, end - at + 1)));
    at = end;
  }
  return rows;
}

TEST(StandInConsole, TakesEveryLineInOrderAndHelpTellsItsCommands) {
  Program server = DevServer();
  // The line with the port is awaited first: it shows that the server is up before the console is
  // written to.
  ASSERT_GT(server.PortAfter("terminal access server"), 0);
  std::string lines = "help\n";
  constexpr int kLines = 1000;
  // Each line names another room that does not exist, 900000 to 900999, and the refusal repeats
  // the number, so a lost or misplaced line shows in the answers. The whole text is about 20 kB,
  // which a Linux pipe of the default 64 KiB holds, so Write need not wait for the answers to be
  // read.
  for (int i = 0; i < kLines; ++i) lines += "audience " + std::to_string(900000 + i) + " 1 0\n";
  server.Write(lines);

  std::vector<std::string> answers;
  bool usage = false;
  while (answers.size() < kLines) {
    const std::optional<std::string> line = server.Line();
    // Silence of 10 s or the program's end leaves the loop, and the count below then fails instead
    // of the test hanging.
    if (!line) break;
    EXPECT_EQ(line->find("unknown command"), std::string::npos) << *line;
    if (line->compare(0, 12, "usage: push ") == 0) usage = true;
    // Keeps only the room number that follows the 14 characters of the prefix.
    if (line->compare(0, 14, "no such room: ") == 0) answers.push_back(line->substr(14));
  }
  EXPECT_TRUE(usage);
  ASSERT_EQ(answers.size(), static_cast<size_t>(kLines));
  for (int i = 0; i < kLines; ++i) ASSERT_EQ(answers[i], std::to_string(900000 + i)) << "line " << i;
}

// As scripts/run starts it, in the background with nothing on standard input: the console reads
// what one writer after another writes to its named pipe, which is the user's alone and goes with
// the program.
TEST(StandInConsole, UnderScriptsRunItReadsTheNamedPipeItNames) {
  // mkdtemp writes the chosen name over the X's, so this must be an array and not a pointer to a
  // literal.
  char folder[] = "/tmp/vy-console-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string pipe = std::string(folder) + "/console";
  {
    // The block around the server ends it before the test looks whether the pipe is gone.
    Program server({VY_DEVSERVER, "--ports", "0,0,0", "--console", pipe});
    server.CloseInput();
    bool told = false;
    while (const std::optional<std::string> line = server.Line()) {
      if (line->find("echo 'push 70001 0 10002 text hello' > " + pipe) != std::string::npos) told = true;
      // The line that begins with "help" closes the wait for the banner; reading on would only run
      // into the 10 s limit.
      if (line->compare(0, 4, "help") == 0) break;
    }
    EXPECT_TRUE(told) << "the banner names the pipe";
    struct stat info {};
    // lstat does not follow a symbolic link, so a link to a pipe elsewhere would not pass.
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Two writers in turn: the first one's close gives the reader an end of file, and the second
    // shows that the console reads on after it.
    for (const char* room : {"900001", "900002"}) {
      // Opening a named pipe for writing blocks until a reader has it open.
      const int writer = ::open(pipe.c_str(), O_WRONLY | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      const std::string line = std::string("audience ") + room + " 1 0\n";
      ASSERT_EQ(::write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
      ::close(writer);
      std::optional<std::string> answer;
      // Passes over other output until the refusal comes; none after 10 s leaves answer empty,
      // which the assertion reports.
      while ((answer = server.Line()) && answer->compare(0, 14, "no such room: ") != 0) {
      }
      ASSERT_TRUE(answer) << "no answer to the line for " << room;
      EXPECT_EQ(*answer, std::string("no such room: ") + room);
    }
  }
  EXPECT_NE(::access(pipe.c_str(), F_OK), 0) << "the pipe outlived the program";
  ::rmdir(folder);
}

// Whatever else holds the pipe's name is left as it is, and the refusal says why.
TEST(StandInConsole, AFileInThePlaceOfThePipeIsLeftAloneAndTheRefusalSaysWhy) {
  char folder[] = "/tmp/vy-console-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string path = std::string(folder) + "/console";
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::write(file, "kept\n", 5), 5);
  ::close(file);
  {
    // Errors are read along with the output, so the refusal is seen whichever of the two streams
    // it goes to.
    Program server({VY_DEVSERVER, "--ports", "0,0,0", "--console", path}, true);
    server.CloseInput();
    const std::optional<std::string> line = server.Line();
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "vy-devserver: cannot make the console's pipe " + path + ": something else is there");
    // The program must end by itself with 1; one still running after 10 s gives -1.
    EXPECT_EQ(server.Status(), 1);
  }
  struct stat info {};
  ASSERT_EQ(::lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  // The five bytes of "kept\n" written above: the file was neither emptied nor added to.
  EXPECT_EQ(info.st_size, 5);
  ::unlink(path.c_str());
  ::rmdir(folder);
}

class DemoWorld : public testing::Test {
 protected:
  DemoWorld() {
    terminal_ = signalling_.PortAfter("terminal access server");
    http_.emplace(std::vector<std::string>{VY_HTTP_STANDIN, "--ports", "0,0,0", "--login",
                                           "127.0.0.1:" + std::to_string(terminal_)});
    // The program announces its API before its image host, both with the same prefix; the order of
    // these two calls tells them apart.
    api_ = http_->PortAfter("serving");
    images_ = http_->PortAfter("serving");
  }

  // A refused connection and a status other than 200 both give the empty text, in which ListOf
  // finds no rows and Pictured no PNG signature.
  std::string Get(int port, const std::string& path) {
    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Get(path.c_str());
    return answer && answer->status == 200 ? answer->body : std::string();
  }
  // True when the image host serves a PNG picture under the name.
  bool Pictured(const std::string& name) { return Get(images_, "/image/" + name).compare(0, 4, "\x89PNG") == 0; }

  Program signalling_ = DevServer();
  int terminal_ = -1;
  // Optional because its arguments need the signalling port, which is known only in the
  // constructor's body.
  std::optional<Program> http_;
  int api_ = -1;
  int images_ = -1;
};

TEST_F(DemoWorld, EveryDemoUserHasOneCardAndOnePictureOnBothStandIns) {
  ASSERT_GT(terminal_, 0);
  ASSERT_GT(api_, 0);
  ASSERT_GT(images_, 0);
  // One connection asks about each user in turn, Alice herself included.
  SignedIn alice(terminal_, devserver::kDemoAlice);
  for (const devserver::DemoUser& user : devserver::kDemoUsers) {
    SCOPED_TRACE(user.account);
    // The user's own login is the second source: it gives the name, number and avatar as the user
    // sees them.
    SignedIn self(terminal_, user);
    tp::GetUserInfoRequest ask;
    ask.set_user_id(devserver::kDemoAlice.user_id);
    ask.set_friend_id(user.user_id);
    const tp::GetUserInfoResponse signalling = alice.Ask<tp::GetUserInfoResponse>(vycmd::kGetUserInfo, ask);
    const std::string document = Get(api_, "/live/user/info?userid=" + std::to_string(user.user_id));
    // Skips the nine characters of the key with its colon, so that Members starts at the inner,
    // flat object.
    std::map<std::string, std::string> card = Members(document.substr(document.find("\"result\":") + 9));

    EXPECT_EQ(card["nickName"], self.login.nick_name());
    EXPECT_EQ(card["nickName"], signalling.nick_name());
    EXPECT_EQ(card["Vynum"], std::to_string(self.login.vy_number()));
    EXPECT_EQ(card["Vynum"], std::to_string(signalling.vy_number()));
    // The card spells the sex out: 1 is 男, another value 女.
    EXPECT_EQ(card["sex"], signalling.sex() == 1 ? "男" : "女");
    EXPECT_EQ(card["sign"], signalling.sign());
    EXPECT_EQ(card["birthday"], signalling.birthday());
    EXPECT_EQ(card["logo"], self.login.avatar());
    EXPECT_EQ(card["smalllogo"], self.login.avatar());
    // Two missing avatars would agree with each other above, so an empty one is refused here.
    EXPECT_FALSE(self.login.avatar().empty());
    EXPECT_TRUE(Pictured(self.login.avatar())) << self.login.avatar();
  }
}

TEST_F(DemoWorld, EveryRoomTheChannelListsShowHasTheAnchorAndNameTheRoomServiceGives) {
  ASSERT_GT(api_, 0);
  SignedIn alice(terminal_, devserver::kDemoAlice);
  std::map<uint64_t, std::string> nick_of;
  for (const devserver::DemoUser& user : devserver::kDemoUsers) nick_of[user.user_id] = user.nick_name;

  // Gathers the rooms of the users' lists and of the recommended shows, to be held against the
  // whole demo world at the end.
  std::set<std::string> rooms_listed;
  for (const devserver::DemoUser& user : devserver::kDemoUsers) {
    const std::string id = std::to_string(user.user_id);
    for (const std::string& path :
         {"/live/channel/my?userid=" + id, "/live/channel/favs?userid=" + id, "/live/channel/history?userid=" + id}) {
      for (auto& row : ListOf(Get(api_, path))) {
        SCOPED_TRACE(path + " " + row["channelid"]);
        rooms_listed.insert(row["channelid"]);
        rs::channel_master_req ask;
        ask.set__channel_id(std::stoull(row["channelid"]));
        const rs::channel_master_info room = alice.Ask<rs::channel_master_info>(vycmd::kGetChannelInfo, ask);
        // The room's settings travel as a flat JSON text inside the protobuf message.
        const std::map<std::string, std::string> document = Members(room._channel_set_msg());
        // An unanswered request leaves the id 0. The test stops here then, before at() would throw
        // on the missing members.
        ASSERT_EQ(room._channel_id(), std::stoull(row["channelid"]));
        EXPECT_EQ(row["shortid"], std::to_string(room._short_id()));
        EXPECT_EQ(row["name"], document.at("ChannelName"));
        const uint64_t anchor = std::stoull(document.at("userinitiator"));
        // The list names the owner by nickname and the room by user id, so the map joins the two;
        // an unknown id gives an empty name and fails.
        EXPECT_EQ(row["owner"], nick_of[anchor]);
        // A user's own channels are the rooms the user is the anchor of.
        if (path.find("/my?") != std::string::npos) {
          EXPECT_EQ(anchor, user.user_id);
        }
        // A room may go without a picture, but one that it names must be served.
        if (!row["headpic"].empty()) {
          EXPECT_TRUE(Pictured(row["headpic"])) << row["headpic"];
        }
      }
    }
  }
  // The recommended shows name their rooms' anchors, and have their tiles; each is a room someone
  // hosts, and in the demo world that is Carol's café alone (scripts/demo-anchor).
  std::set<std::string> live_rooms;
  for (const devserver::DemoRoom& room : devserver::kDemoRooms)
    if (room.live) live_rooms.insert(std::to_string(room.channel_id));
  EXPECT_EQ(live_rooms, std::set<std::string>{std::to_string(devserver::kDemoCafeRoom.channel_id)});
  std::set<std::string> recommended;
  for (auto& show : ListOf(Get(api_, "/live/Indexroom/index"))) {
    SCOPED_TRACE(show["channelid"]);
    rooms_listed.insert(show["channelid"]);
    recommended.insert(show["channelid"]);
    rs::channel_master_req ask;
    ask.set__channel_id(std::stoull(show["channelid"]));
    const rs::channel_master_info room = alice.Ask<rs::channel_master_info>(vycmd::kGetChannelInfo, ask);
    EXPECT_EQ(show["anchorid"], Members(room._channel_set_msg())["userinitiator"]);
    EXPECT_TRUE(Pictured(show["pic"])) << show["pic"];
  }
  // Compared as sets, so a live room left out fails just as a recommended room that is not live
  // does.
  EXPECT_EQ(recommended, live_rooms);
  std::set<std::string> demo_rooms;
  for (const devserver::DemoRoom& room : devserver::kDemoRooms) demo_rooms.insert(std::to_string(room.channel_id));
  // Fails both for a demo room that no list shows and for a listed room the demo world does not
  // have.
  EXPECT_EQ(rooms_listed, demo_rooms);
}

TEST_F(DemoWorld, EveryGroupGiftShowAndPopularAnchorPictureIsOnTheImageHost) {
  ASSERT_GT(images_, 0);
  for (const devserver::DemoUser& user : devserver::kDemoUsers) {
    SignedIn self(terminal_, user);
    tp::GetGroupListRequest ask;
    ask.set_user_id(user.user_id);
    const tp::GetGroupListResponse groups = self.Ask<tp::GetGroupListResponse>(vycmd::kGetGroupList, ask);
    // Without groups the loop below would check nothing and still pass.
    EXPECT_GT(groups.group_item_size(), 0);
    for (const tp::GroupListItem& group : groups.group_item()) {
      SCOPED_TRACE(group.group_name());
      EXPECT_TRUE(Pictured(group.avatar())) << group.avatar();
    }
  }
  std::set<std::string> gift_pictures;
  for (const std::string& name : devserver::DemoGiftPictures()) {
    EXPECT_TRUE(Pictured(name)) << name;
    // Collects the pictures' bytes, not their names: two names for the same picture fall into one
    // entry, and the size comparison below then fails.
    gift_pictures.insert(Get(images_, "/image/" + name));
  }
  EXPECT_EQ(gift_pictures.size(), devserver::DemoGiftPictures().size()) << "each gift picture is its own";
  for (auto& show : ListOf(Get(api_, "/live/Demand/excellent"))) EXPECT_TRUE(Pictured(show["pic"])) << show["pic"];
  // The popular anchors' pictures, which the API names and the image host serves, but the one
  // named to leave the host.
  int popular_pictures = 0;
  for (auto& anchor : ListOf(Get(api_, "/live/PopulaUser/PoPuLaAnchor"))) {
    if (anchor["pic"].find("../") != std::string::npos) continue;
    ++popular_pictures;
    EXPECT_TRUE(Pictured(anchor["pic"])) << anchor["pic"];
  }
  // The exact count also fails an empty list, for which the loop checks nothing.
  EXPECT_EQ(popular_pictures, 2);
}

}  // namespace
