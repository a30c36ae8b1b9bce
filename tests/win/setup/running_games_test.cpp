// Closing running games: what a game's window receives, in which order and with which waits.
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "setup/win32/running_games.h"
#include "tests/common/import_hook.h"
#include "tests/common/wait.h"

namespace {

// A window of the game's class on a thread of its own that notes what is posted to it. One that
// ends on WM_QUIT destroys its window, as a game's process would end; the other keeps running
// whatever it gets, so both steps can be seen.
struct Posted {
    UINT message;
};

class GameWindowThread {
  public:
    explicit GameWindowThread(bool ends_on_quit) : ends_on_quit_(ends_on_quit) {
        InitializeCriticalSection(&lock_);
        ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
        WaitForSingleObject(ready_, 10000);
    }
    ~GameWindowThread() {
        InterlockedExchange(&stop_, 1);
        WaitForSingleObject(thread_, 10000);
        CloseHandle(thread_);
        CloseHandle(ready_);
        DeleteCriticalSection(&lock_);
    }
    GameWindowThread(const GameWindowThread&) = delete;
    GameWindowThread& operator=(const GameWindowThread&) = delete;

    HWND window() const { return window_; }
    std::vector<Posted> posted() {
        EnterCriticalSection(&lock_);
        std::vector<Posted> copy = posted_;
        LeaveCriticalSection(&lock_);
        return copy;
    }

  private:
    static DWORD WINAPI run(void* self) {
        static_cast<GameWindowThread*>(self)->loop();
        return 0;
    }
    void loop() {
        window_ = CreateWindowExA(0, "QuandorCls", "game", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetEvent(ready_);
        bool ended = false;
        while (stop_ == 0 && !ended) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.hwnd == window_) {
                    EnterCriticalSection(&lock_);
                    posted_.push_back({message.message});
                    LeaveCriticalSection(&lock_);
                }
                if (message.message == WM_QUIT && ends_on_quit_) {
                    ended = true;
                    break;
                }
                if (message.message != WM_QUIT && message.message != WM_DESTROY) {
                    DispatchMessageA(&message);
                }
            }
            Sleep(5);
        }
        DestroyWindow(window_);
    }

    bool ends_on_quit_;
    CRITICAL_SECTION lock_{};
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    HWND window_ = nullptr;
    volatile LONG stop_ = 0;
    std::vector<Posted> posted_;
};

class CloseRunningInstances : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = "QuandorCls";
        RegisterClassA(&window_class);
    }
};

// When the program posts each message, read on its own side of the queue: the receiving
// thread may be slow to look on a busy machine.
std::vector<long long> post_times;
ImportHook<decltype(&PostMessageA)>* post_hook = nullptr;
BOOL WINAPI timed_post(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    post_times.push_back(steady_ms());
    return post_hook->original()(window, message, wparam, lparam);
}

TEST_F(CloseRunningInstances, PostsQuitThenDestroyToTheFirstGame) {
    GameWindowThread first(false);
    GameWindowThread second(false);
    ASSERT_NE(first.window(), nullptr);
    ASSERT_NE(second.window(), nullptr);
    const bool first_found = FindWindowA("QuandorCls", nullptr) == first.window();
    GameWindowThread& reached = first_found ? first : second;
    GameWindowThread& other = first_found ? second : first;

    ImportHook<decltype(&PostMessageA)> hook("user32.dll", "PostMessageA", timed_post);
    ASSERT_TRUE(hook.installed());
    post_hook = &hook;
    post_times.clear();
    const long long start = steady_ms();
    close_running_instances();
    const long long took = steady_ms() - start;

    wait_until([&] { return reached.posted().size() >= 2; }); // the thread takes the last one
    const std::vector<Posted> posted = reached.posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(posted[1].message, static_cast<UINT>(WM_DESTROY));
    // The game has the first wait to leave its loop before it is asked again, and the second
    // one before the caller goes on.
    ASSERT_EQ(post_times.size(), 2u);
    EXPECT_GE(post_times[1] - post_times[0], 330);
    EXPECT_GE(took, 660);
    EXPECT_TRUE(other.posted().empty()) << "only the first game is reached";
}

TEST_F(CloseRunningInstances, LooksAgainForTheSecondStep) {
    GameWindowThread first(true);
    GameWindowThread second(true);
    const bool first_found = FindWindowA("QuandorCls", nullptr) == first.window();
    GameWindowThread& quitting = first_found ? first : second;
    GameWindowThread& remaining = first_found ? second : first;

    close_running_instances();

    // The game that got WM_QUIT ended; the one found next got WM_DESTROY.
    EXPECT_FALSE(IsWindow(quitting.window()));
    const std::vector<Posted> quit = quitting.posted();
    ASSERT_EQ(quit.size(), 1u);
    EXPECT_EQ(quit[0].message, static_cast<UINT>(WM_QUIT));
    wait_until([&] { return !remaining.posted().empty(); });
    const std::vector<Posted> destroyed = remaining.posted();
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].message, static_cast<UINT>(WM_DESTROY));
}

} // namespace
