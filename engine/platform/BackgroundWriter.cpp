#include "engine/platform/BackgroundWriter.h"

#include <utility>

#include "engine/platform/Log.h"

namespace engine {

bool BackgroundWriter::Pending::Done() const { return done_.load(std::memory_order_acquire); }

WriteResult BackgroundWriter::Pending::Wait() const {
  if (!Done()) {
    std::unique_lock lock(writer_->mutex_);
    writer_->changed_.wait(lock, [this] { return Done(); });
  }
  return result_;
}

BackgroundWriter::BackgroundWriter() : thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();  // the thread empties the queue before it ends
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
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(pending);
  }
  changed_.notify_all();
  return pending;
}

void BackgroundWriter::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing is left to write
    std::shared_ptr<Pending> job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    WriteResult result = Files::WriteAll(job->path_, job->content_);
    std::string().swap(job->content_);
    if (!result.ok) Log::Error(job->failurePrefix_ + ": " + result.error);  // before it counts as over
    lock.lock();
    job->result_ = std::move(result);
    job->done_.store(true, std::memory_order_release);
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace engine
