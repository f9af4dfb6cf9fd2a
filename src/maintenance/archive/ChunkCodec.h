#pragma once

// Compression and expansion of single chunks, and the pipeline that
// compresses a file's chunks on worker threads while the calling thread
// reads the file and writes the blocks in order.

#include "maintenance/archive/BackupFormat.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace rzt::backup {

// A compressor for one thread: one zlib-format stream per chunk.
class ChunkCompressor
{
public:
    // level: libdeflate level 0..12 (0 writes stored deflate blocks).
    explicit ChunkCompressor(int level);
    ~ChunkCompressor();
    ChunkCompressor(const ChunkCompressor&) = delete;
    ChunkCompressor& operator=(const ChunkCompressor&) = delete;

    bool valid() const;
    // Compresses in[0..n) (n <= ChunkSize) into out (ChunkSize bytes); gives
    // the stream length, or 0 when the stream does not fit in ChunkSize
    // bytes and the chunk is to be stored.
    int compress(const char* in, int n, char* out);

private:
    libdeflate_compressor* m_compressor = nullptr;
};

// A decompressor; expands one block.
class ChunkExpander
{
public:
    ChunkExpander();
    ~ChunkExpander();
    ChunkExpander(const ChunkExpander&) = delete;
    ChunkExpander& operator=(const ChunkExpander&) = delete;

    bool valid() const { return m_d != nullptr; }
    // Expands the zlib stream at in[0..n) into out (ChunkSize bytes); gives
    // the produced length, or -1 when the stream is invalid or would expand
    // past ChunkSize.
    int expand(const char* in, int n, char* out);

private:
    libdeflate_decompressor* m_d;
};

struct Chunk
{
    char input[ChunkSize];
    int inputLength = 0;
    char output[ChunkSize];
    int outputLength = 0; // 0: store the input unchanged
};

// A ring of chunks: the caller fills the next free chunk, submits it, and
// takes results back oldest first. Memory stays at depth chunks.
class ChunkPipeline
{
public:
    ChunkPipeline(int level, int threads);
    ~ChunkPipeline();
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    // False when a compressor could not be set up.
    bool valid() const { return m_valid; }
    bool full() const { return m_count == int(m_slots.size()); }
    bool empty() const { return m_count == 0; }

    Chunk& nextFree();
    void submit();
    // Waits for the oldest submitted chunk.
    const Chunk& oldest();
    void releaseOldest();

private:
    void work(int index);

    std::vector<std::unique_ptr<Chunk>> m_slots;
    std::vector<char> m_done;
    int m_head = 0;  // oldest submitted
    int m_count = 0; // submitted, not yet released
    bool m_valid = true;

    std::vector<std::unique_ptr<ChunkCompressor>> m_compressors;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_workReady;
    std::condition_variable m_chunkDone;
    std::deque<int> m_jobs;
    bool m_quit = false;
};

} // namespace rzt::backup
