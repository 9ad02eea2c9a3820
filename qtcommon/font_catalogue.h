// The system's font catalogue, loaded while the toolkit starts.
//
// The first text a window measures waits for fontconfig to read its
// configuration and its caches, the largest single part of a start. Nothing
// of the window needs it before the toolkit has connected to the display and
// loaded its plugins, so a second thread loads it meanwhile.
#pragma once

#include <thread>

namespace qtcommon {

class EarlyFontCatalogue {
  public:
    // Starts loading the catalogue; made before the application object.
    EarlyFontCatalogue();
    // Waits for it; called before the first window is made, so that the
    // toolkit finds the catalogue loaded instead of loading a second one.
    void wait();
    ~EarlyFontCatalogue();

    EarlyFontCatalogue(const EarlyFontCatalogue&) = delete;
    EarlyFontCatalogue& operator=(const EarlyFontCatalogue&) = delete;

  private:
    std::thread loading_;
};

}  // namespace qtcommon
