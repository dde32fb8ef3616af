/*
 * Carries out queued file writes one by one on a thread that lives only while there is work.
 * Write, Run and Drain share the queue and the running flag under one mutex; each finished job
 * publishes its result through an atomic flag and wakes the waiters.
 */
#include "engine/platform/BackgroundWriter.h"

#include <utility>

#include "engine/platform/Log.h"

namespace engine {

bool BackgroundWriter::Pending::Done() const { return done_.load(std::memory_order_acquire); }

WriteResult BackgroundWriter::Pending::Wait() const {
  // A Pending from AlreadyDone has no writer, so this test must come before writer_ is used.
  if (!Done()) {
    std::unique_lock lock(writer_->mutex_);
    writer_->changed_.wait(lock, [this] { return Done(); });
  }
  return result_;
}

BackgroundWriter::BackgroundWriter() = default;

BackgroundWriter::~BackgroundWriter() {
  if (thread_.joinable()) thread_.join();  // the thread empties the queue before it ends
}

BackgroundWriter& BackgroundWriter::Shared() {
  static BackgroundWriter writer;
  return writer;
}

std::shared_ptr<const BackgroundWriter::Pending> BackgroundWriter::AlreadyDone(std::string path) {
  auto pending = std::make_shared<Pending>();
  pending->path_ = std::move(path);
  pending->result_.ok = true;
  pending->done_.store(true, std::memory_order_release);
  return pending;
}

std::shared_ptr<const BackgroundWriter::Pending> BackgroundWriter::Write(std::string path,
                                                                         std::string content,
                                                                         std::string failurePrefix) {
  auto pending = std::make_shared<Pending>();
  pending->path_ = std::move(path);
  pending->content_ = std::move(content);
  pending->failurePrefix_ = std::move(failurePrefix);
  pending->writer_ = this;
  const std::lock_guard lock(mutex_);
  queue_.push_back(pending);
  // The old thread clears running_ under the mutex and takes no lock afterwards, so joining it
  // with the mutex held cannot deadlock. The join is needed because assigning over a joinable
  // std::thread terminates the process.
  if (!running_) {
    // The last thread has ended (or is about to, having found the queue empty).
    if (thread_.joinable()) thread_.join();
    running_ = true;
    thread_ = std::thread([this] { Run(); });
  }
  return pending;
}

void BackgroundWriter::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !running_; });
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  while (!queue_.empty()) {
    std::shared_ptr<Pending> job = std::move(queue_.front());
    queue_.pop_front();
    // The disk write runs unlocked, so Write can queue more meanwhile; the loop finds it after
    // locking again.
    lock.unlock();
    WriteResult result = Files::WriteAll(job->path_, job->content_);
    std::string().swap(job->content_);
    if (!result.ok) Log::Error(job->failurePrefix_ + ": " + result.error);  // before it counts as over
    lock.lock();
    // Stored before the release below, so whoever sees done_ true can read the result without the
    // mutex.
    job->result_ = std::move(result);
    job->done_.store(true, std::memory_order_release);
    changed_.notify_all();
  }
  running_ = false;
  changed_.notify_all();
}

}  // namespace engine
