#include "maintenance/ChunkCodec.h"

#include <libdeflate.h>

#include <cmath>
#include <cstring>

namespace rzt::backup {

namespace {

// Order-0 entropy of a chunk in bits per byte.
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

// Bytes of the chunk that repeat an earlier 8-byte sequence, found through
// a small hash table: a cheap stand-in for a match finder.
int repeatedBytes(const unsigned char* p, int n)
{
    constexpr quint16 Empty = 0xFFFF; // chunks are shorter than that
    quint16 last[4096];
    std::memset(last, 0xFF, sizeof last);
    int covered = 0;
    for (int i = 0; i + 8 <= n;) {
        quint64 v, w;
        std::memcpy(&v, p + i, 8);
        const unsigned h = unsigned((v * 0x9E3779B97F4A7C15ull) >> 52);
        const unsigned j = last[h];
        last[h] = quint16(i);
        if (j != Empty && (std::memcpy(&w, p + j, 8), w == v)) {
            int len = 8;
            while (i + len < n && p[j + len] == p[i + len])
                ++len;
            covered += len;
            i += len;
        } else {
            ++i;
        }
    }
    return covered;
}

// Encrypted or already compressed data: literals near 8 bits and almost no
// repeats. Deflate could save well under 1 % of such a chunk, so it is
// stored without spending the slow level on it.
bool incompressible(const char* in, int n)
{
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    return n >= 4096 && entropy(p, n) >= 7.95 && repeatedBytes(p, n) * 200 < n;
}

} // namespace

ChunkCompressor::ChunkCompressor(int level) : m_level(level)
{
    if (level == 0) return;
    m_compressor = libdeflate_alloc_compressor(level);
}

ChunkCompressor::~ChunkCompressor()
{
    libdeflate_free_compressor(m_compressor);
}

bool ChunkCompressor::valid() const
{
    return m_level == 0 || m_compressor;
}

int ChunkCompressor::compress(const char* in, int n, char* out)
{
    // A stream of stored deflate blocks is always longer than its data.
    if (m_level == 0 || n == 0) return 0;
    if (incompressible(in, n)) return 0;
    const size_t len = libdeflate_zlib_compress(m_compressor, in, size_t(n), out, ChunkSize);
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
