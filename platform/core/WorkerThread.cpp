/*
 * Runs one piece of work at a time on a low-priority thread. Start ends any earlier work before
 * launching the next, and the thread clears the alive flag as its last step, even after an
 * exception.
 */
#include "platform/core/WorkerThread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <exception>

#include "platform/core/Log.h"

namespace gs {

WorkerThread::~WorkerThread() {
    RequestStop();
    Join();
}

std::string WorkerThread::SystemName(const std::string& name) {
    constexpr size_t limit = 15;
    if (name.size() <= limit) return name;
    // With 14 ASCII letters and a two-byte character, byte 15 is a continuation byte, so the cut
    // moves back to 14.
    size_t cut = limit;
    // Do not split a UTF-8 sequence: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

void WorkerThread::Start(std::string threadName, Work work) {
    RequestStop();
    Join();
    // Changed only after the join, because the old thread may still read the name for its error
    // message.
    name = std::move(threadName);
    // Set before the thread exists; set afterwards, it could overwrite the false of work that
    // finished at once.
    alive.store(true, std::memory_order_release);
    thread = std::jthread([this, work = std::move(work)](std::stop_token token) {
        pthread_setname_np(pthread_self(), SystemName(name).c_str());
        // Lowest priority for this thread only (Linux applies nice values per thread).
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
        // An exception leaving the thread function would terminate the process.
        try {
            work(token);
        } catch (const std::exception& e) {
            Log::Error("WorkerThread: " + name + " ended with an exception: " + e.what());
        } catch (...) {
            Log::Error("WorkerThread: " + name + " ended with an unknown exception");
        }
        // Pairs with the acquire load in IsAlive, making the work's writes visible to a caller
        // that sees false.
        alive.store(false, std::memory_order_release);
    });
}

void WorkerThread::RequestStop() {
    if (thread.joinable()) thread.request_stop();
}

void WorkerThread::Join() {
    if (thread.joinable()) thread.join();
}

}  // namespace gs
