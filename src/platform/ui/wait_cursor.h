#pragma once
// The hourglass pointer while a command runs, the default pointer after it.
namespace tobrin {

class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tobrin
