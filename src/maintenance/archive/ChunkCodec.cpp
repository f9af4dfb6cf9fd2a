/*
 * Compresses and expands single chunks with libdeflate's zlib format, and runs a ring of chunk
 * slots whose compression is spread over worker threads, each with its own compressor. The caller
 * fills nextFree(), queues it with submit(), then waits in oldest() and frees the slot with
 * releaseOldest(), always in submission order. m_head and m_count belong to the calling thread
 * alone; workers share only m_jobs and m_done, under m_mutex. m_workReady wakes workers for new
 * jobs, and m_chunkDone wakes the caller when a slot is finished.
 */
#include "maintenance/archive/ChunkCodec.h"

#include <libdeflate.h>


namespace rzt::backup {

ChunkCompressor::ChunkCompressor(int level) : m_compressor(libdeflate_alloc_compressor(level)) {}

ChunkCompressor::~ChunkCompressor()
{
    libdeflate_free_compressor(m_compressor);
}

bool ChunkCompressor::valid() const
{
    return m_compressor != nullptr;
}

int ChunkCompressor::compress(const char* in, int n, char* out)
{
    // An empty chunk gives 0, which the Chunk convention reads as "store unchanged".
    if (n == 0) return 0;
    // Level 0 too makes a stream (of stored deflate blocks). A stream that fits the 16,384-byte buffer is written as it is; one
    // that does not (libdeflate gives 0) leaves the chunk stored.
    return int(libdeflate_zlib_compress(m_compressor, in, size_t(n), out, ChunkSize));
}

ChunkExpander::ChunkExpander() : m_d(libdeflate_alloc_decompressor()) {}

ChunkExpander::~ChunkExpander()
{
    libdeflate_free_decompressor(m_d);
}

int ChunkExpander::expand(const char* in, int n, char* out)
{
    size_t used = 0, produced = 0;
    const auto r = libdeflate_zlib_decompress_ex(m_d, in, size_t(n), out, ChunkSize, &used, &produced);
    return r == LIBDEFLATE_SUCCESS ? int(produced) : -1;
}

ChunkPipeline::ChunkPipeline(int level, int threads)
{
    // The ring holds four slots per worker and never fewer than four: 8 workers give 32 slots, 1
    // worker gives 4.
    const int workers = std::max(1, threads);
    const int depth = std::max(4, 4 * workers);
    for (int i = 0; i < depth; ++i)
        m_slots.push_back(std::make_unique<Chunk>());
    m_done.assign(size_t(depth), 0);
    for (int i = 0; i < workers; ++i) {
        m_compressors.push_back(std::make_unique<ChunkCompressor>(level));
        m_valid = m_valid && m_compressors.back()->valid();
    }
    // If any compressor failed, no thread starts, so the destructor has nothing to join.
    if (!m_valid) return;
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this, i] { work(i); });
}

ChunkPipeline::~ChunkPipeline()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_workReady.notify_all();
    for (auto& t : m_threads)
        t.join();
}

Chunk& ChunkPipeline::nextFree()
{
    // This is the slot after the newest submitted one: head 30 and count 5 in 32 slots give index
    // 3.
    return *m_slots[size_t((m_head + m_count) % int(m_slots.size()))];
}

void ChunkPipeline::submit()
{
    // m_head and m_count change without the lock because only the calling thread uses them. The
    // slot's done mark is cleared before its index is queued.
    const int index = (m_head + m_count) % int(m_slots.size());
    ++m_count;
    {
        std::lock_guard lock(m_mutex);
        m_done[size_t(index)] = 0;
        m_jobs.push_back(index);
    }
    m_workReady.notify_one();
}

const Chunk& ChunkPipeline::oldest()
{
    {
        std::unique_lock lock(m_mutex);
        // Call this only with at least one chunk submitted; on an empty ring no worker would ever
        // mark the head slot.
        m_chunkDone.wait(lock, [this] { return m_done[size_t(m_head)] != 0; });
    }
    return *m_slots[size_t(m_head)];
}

void ChunkPipeline::releaseOldest()
{
    m_head = (m_head + 1) % int(m_slots.size());
    --m_count;
}

void ChunkPipeline::work(int worker)
{
    ChunkCompressor& compressor = *m_compressors[size_t(worker)];
    for (;;) {
        int index;
        {
            std::unique_lock lock(m_mutex);
            m_workReady.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            // Quit is checked before the queue, so jobs still queued at destruction are never
            // compressed.
            if (m_quit) return;
            index = m_jobs.front();
            m_jobs.pop_front();
        }
        Chunk& c = *m_slots[size_t(index)];
        c.outputLength = compressor.compress(c.input, c.inputLength, c.output);
        {
            std::lock_guard lock(m_mutex);
            m_done[size_t(index)] = 1;
        }
        m_chunkDone.notify_all();
    }
}

} // namespace rzt::backup
