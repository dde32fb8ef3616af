#pragma once
// Durable whole-file writes (Files::WriteAll) on a thread of their own, so the frame that asks for
// one need not wait for the disk. Writes are made one at a time in the order they were asked, so a
// later write of a file always lands after an earlier one. Each write's Pending tells when its
// bytes are safe on disk and how it went; a caller that must not go on before that (a checkpoint's
// AfterSave) looks at it each frame, or waits for it.
//
// Shared() is the process's writer. Drain() waits for every write asked so far: a quit calls it, so
// no save is lost; the writer also drains before it goes. Ask and look from one thread (the main
// thread); only the writing itself happens on the writer's thread.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/Files.h"

namespace engine {

class BackgroundWriter final {
 public:
  // One asked write.
  class Pending final {
   public:
    // True once the write is over, whether it succeeded or not.
    [[nodiscard]] bool Done() const;
    // Waits until the write is over; its result.
    [[nodiscard]] WriteResult Wait() const;
    [[nodiscard]] const std::string& Path() const { return path_; }

   private:
    friend class BackgroundWriter;
    std::string path_;
    std::string content_;  // freed once written
    std::string failurePrefix_;
    WriteResult result_;  // set before done_, never after
    // Read without the writer: once true it stays so, and the writer may be gone (it finishes every
    // write before it goes).
    std::atomic<bool> done_ = false;
    BackgroundWriter* writer_ = nullptr;
  };

  BackgroundWriter();
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  [[nodiscard]] static BackgroundWriter& Shared();
  // A Pending for a write that needed no disk: done, and a success.
  [[nodiscard]] static std::shared_ptr<const Pending> AlreadyDone(std::string path);

  // Queues the replacement of the file at `path` by `content` (Files::WriteAll's contract). Should
  // it fail, `failurePrefix` + ": " + the reason is logged as an error when it is over, so a failure
  // is told even when nobody looks at its Pending any more.
  [[nodiscard]] std::shared_ptr<const Pending> Write(std::string path, std::string content,
                                                     std::string failurePrefix);
  // Waits until every write asked so far is over.
  void Drain();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Pending>> queue_;
  // A thread is writing: started by the write that finds none, it ends once the queue is empty,
  // so the writer holds no thread while idle and a new one sees the process as it is now.
  bool running_ = false;
  std::thread thread_;
};

}  // namespace engine
