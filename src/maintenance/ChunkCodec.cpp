#include "maintenance/ChunkCodec.h"

#include <libdeflate.h>

#include <cmath>

namespace rzt::backup {

namespace {

// Order-0 entropy of a chunk in bits per byte. Data near 8 (encrypted or
// already compressed) rarely shrinks; only then is the cheap probe worth it.
double entropy(const unsigned char* p, int n)
{
    if (n == 0) return 0;
    int counts[256] = {};
    for (int i = 0; i < n; ++i)
        ++counts[p[i]];
    double sum = 0;
    for (int c : counts)
        if (c) sum += c * std::log2(double(c));
    return std::log2(double(n)) - sum / n;
}

constexpr double ProbeEntropy = 7.9;

} // namespace

ChunkCompressor::ChunkCompressor(int level) : m_level(level)
{
    if (level == 0) return;
    m_main = libdeflate_alloc_compressor(level);
    if (level > 1) m_probe = libdeflate_alloc_compressor(1);
}

ChunkCompressor::~ChunkCompressor()
{
    libdeflate_free_compressor(m_main);
    libdeflate_free_compressor(m_probe);
}

bool ChunkCompressor::valid() const
{
    return m_level == 0 || (m_main && (m_level == 1 || m_probe));
}

int ChunkCompressor::compress(const char* in, int n, char* out)
{
    // A stream of stored deflate blocks is always longer than its data.
    if (m_level == 0 || n == 0) return 0;
    // When even the fastest level cannot make high-entropy data fit, the
    // slow level will not either (short of a few bytes): store at once.
    if (m_probe && entropy(reinterpret_cast<const unsigned char*>(in), n) >= ProbeEntropy &&
        libdeflate_zlib_compress(m_probe, in, size_t(n), out, ChunkSize) == 0)
        return 0;
    const size_t len = libdeflate_zlib_compress(m_main, in, size_t(n), out, ChunkSize);
    // A stream as long as the buffer saves nothing; the chunk is stored.
    return len < size_t(ChunkSize) ? int(len) : 0;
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

ChunkPipeline::ChunkPipeline(int level, int threads) : m_store(level == 0)
{
    const int workers = m_store ? 0 : std::max(1, threads);
    const int depth = std::max(4, 4 * workers);
    for (int i = 0; i < depth; ++i)
        m_slots.push_back(std::make_unique<Chunk>());
    m_done.assign(size_t(depth), 0);
    for (int i = 0; i < workers; ++i) {
        m_compressors.push_back(std::make_unique<ChunkCompressor>(level));
        m_valid = m_valid && m_compressors.back()->valid();
    }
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
    return *m_slots[size_t((m_head + m_count) % int(m_slots.size()))];
}

void ChunkPipeline::submit()
{
    const int index = (m_head + m_count) % int(m_slots.size());
    ++m_count;
    if (m_store) {
        m_slots[size_t(index)]->outputLength = 0;
        m_done[size_t(index)] = 1;
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_done[size_t(index)] = 0;
        m_jobs.push_back(index);
    }
    m_workReady.notify_one();
}

const Chunk& ChunkPipeline::oldest()
{
    if (!m_store) {
        std::unique_lock lock(m_mutex);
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
