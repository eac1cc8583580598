// Test helper: while alive, whatever the process writes to file descriptor 2 lands in a temporary file
// instead of the terminal; Text() reads it back.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace testsupport {

class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = dup(2);
        ok_ = file_ && saved_ >= 0 && dup2(fileno(file_), 2) >= 0;
    }
    ~StderrCapture() {
        Restore();
        if (file_) std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    bool Ok() const { return ok_; }

    // Everything written so far; the capture goes on.
    std::string Text() {
        std::fflush(stderr);
        std::string out;
        if (!file_) return out;
        std::rewind(file_);
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;) out.append(buf, n);
        std::fseek(file_, 0, SEEK_END);
        return out;
    }

    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
    bool ok_ = false;
};

}  // namespace testsupport
