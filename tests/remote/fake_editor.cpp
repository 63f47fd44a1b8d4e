// A stand-in for the editor in kivcom's tests and the pipe benchmark: serves the pipe of
// $XDG_RUNTIME_DIR, appends every command (and first its own arguments) to fake_editor.log there,
// prints "Command: '%s'" for each, replies "OK" to "/+" and then ends; with the argument --keep it
// goes on serving until "/X". It also ends after 30 s without a command. With --hang-at TEXT it
// stops for good, like an editor stuck in a dialog, once the command TEXT has been logged.
#include "remote/PipeServer.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    const std::string dir = std::getenv("XDG_RUNTIME_DIR") != nullptr ? std::getenv("XDG_RUNTIME_DIR") : "";
    std::ofstream log(dir + "/fake_editor.log", std::ios::app);
    log << "args:";
    for (int i = 1; i < argc; ++i)
        log << ' ' << argv[i];
    log << std::endl;

    const bool keep = argc > 1 && std::string(argv[argc - 1]) == "--keep";
    const std::string hangAt = argc > 2 && std::string(argv[1]) == "--hang-at" ? argv[2] : "";
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool active = false;
    kiv::PipeServer *serverRef = nullptr;
    kiv::PipeServer server([&](std::string command) {
        std::printf("Command: '%s'\n", command.c_str());
        std::fflush(stdout);
        log << command << std::endl;
        while (!hangAt.empty() && command == hangAt)
            pause();
        if (command == "/+")
            log << "reply " << serverRef->WriteReply() << std::endl;
        std::lock_guard lock(mutex);
        active = true;
        finished = command == "/X" || (command == "/+" && !keep);
        done.notify_all();
    });
    serverRef = &server;
    if (const int error = server.Start(); error != 0) {
        std::fprintf(stderr, "fake editor: %s\n", server.StartErrorText().c_str());
        return 1;
    }
    std::unique_lock lock(mutex);
    do
        active = false;
    while (done.wait_for(lock, std::chrono::seconds(30), [&] { return finished || active; }) && !finished);
    return 0;
}
