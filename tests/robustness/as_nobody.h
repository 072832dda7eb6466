// AsNobody: runs part of a test as the user "nobody", where what it tests needs a user without
// root's privileges (CI runs as root, who passes every permission check and keeps setgid bits).
//
// The body runs in a child process that has dropped to nobody's user and group; its result, 0 to
// 255, is the child's exit status. The folders and files it uses must be open to nobody.
//
//   if (!CanBecomeNobody()) GTEST_SKIP() << "needs root";
//   EXPECT_EQ(AsNobody([&] { return Convert(dir) ? 0 : 1; }), 0);
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace velmora::testing {

inline const passwd* Nobody() { return getpwnam("nobody"); }

inline bool CanBecomeNobody() { return geteuid() == 0 && Nobody() != nullptr; }

// The body's result, or -1 when the child could not become nobody or did not exit.
inline int AsNobody(const std::function<int()>& body) {
  const passwd* nobody = Nobody();
  if (nobody == nullptr) return -1;
  const uid_t user = nobody->pw_uid;
  const gid_t group = nobody->pw_gid;
  pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(user) != 0) _exit(255);
    _exit(body() & 0xFF);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

}  // namespace velmora::testing
