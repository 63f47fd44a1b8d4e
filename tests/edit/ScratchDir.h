#pragma once
// A folder of its own for one test's kivfmt input, output and error output, removed afterwards.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

class ScratchDir
{
  public:
    ScratchDir()
    {
        char dir[] = "/tmp/kivfmt_testXXXXXX";
        if (mkdtemp(dir) != nullptr)
            path_ = dir;
    }
    ~ScratchDir()
    {
        if (path_.empty())
            return;
        for (const char *name : {"/in", "/out", "/err"})
            std::remove((path_ + name).c_str());
        rmdir(path_.c_str());
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    // Empty when the folder could not be made.
    const std::string &Path() const { return path_; }

  private:
    std::string path_;
};
