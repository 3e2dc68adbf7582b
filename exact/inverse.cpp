#include "exact/inverse.h"

#include "exact/flintwrap.h"

#include <flint/fmpz_mat.h>
#include <flint/nmod_mat.h>
#include <flint/ulong_extras.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// A^-1 = adj(A) / det. With det known, Hadamard's bound on the cofactors says
// how many word-size primes fix adj(A): modulo each, adj(A) = det * A^-1 by
// one inversion, and the Chinese remainder theorem puts the entries together.
// That is about half the primes FLINT's own inverse needs, and no rational
// reconstruction. The primes, the remainders and the text are independent
// row by row, so they run on a few threads.
namespace kv::detail {

namespace {

// An inversion modulo p costs about the same from 26 to 62 bits (measured at
// order 100), so the largest primes that stay clear of the top bit need the
// fewest inversions.
constexpr int PrimeBits = 62;

class NmodMatrix {
public:
    NmodMatrix(slong n, mp_limb_t p) { nmod_mat_init(m_, n, n, p); }
    ~NmodMatrix() { nmod_mat_clear(m_); }
    NmodMatrix(const NmodMatrix&) = delete;
    NmodMatrix& operator=(const NmodMatrix&) = delete;
    nmod_mat_struct* get() { return m_; }
    mp_limb_t at(slong r, slong c) const { return nmod_mat_entry(m_, r, c); }
    void set(slong r, slong c, mp_limb_t v) { nmod_mat_entry(m_, r, c) = v; }

private:
    nmod_mat_t m_;
};

// The product tree of the primes, read-only once made, so one serves every
// thread; each thread brings its own scratch (CombScratch).
class Comb {
public:
    explicit Comb(const std::vector<mp_limb_t>& primes) {
        fmpz_comb_init(c_, primes.data(), static_cast<slong>(primes.size()));
    }
    ~Comb() { fmpz_comb_clear(c_); }
    Comb(const Comb&) = delete;
    Comb& operator=(const Comb&) = delete;
    const fmpz_comb_struct* get() const { return c_; }

private:
    fmpz_comb_t c_;
};

class CombScratch {
public:
    explicit CombScratch(const Comb& comb) { fmpz_comb_temp_init(t_, comb.get()); }
    ~CombScratch() { fmpz_comb_temp_clear(t_); }
    CombScratch(const CombScratch&) = delete;
    CombScratch& operator=(const CombScratch&) = delete;
    fmpz_comb_temp_struct* get() { return t_; }

private:
    fmpz_comb_temp_t t_;
};

bool Stopped(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// Threads for an inverse of order n. Below order 40 the whole inverse takes a
// few milliseconds, and threads gain little there and lose much on a busy
// machine, where they wait for a core at each stage; from 40 they pay.
unsigned Workers(slong n) {
    if (n < 40) {
        return 1;
    }
    return std::clamp(std::thread::hardware_concurrency(), 1u, n < 64 ? 4u : 8u);
}

// A few threads for the pieces of one inverse, made once and kept for its
// stages. run hands out task(0) ... task(count - 1), each exactly once, to
// the team and the caller's own thread; each task writes only its own part
// of the result. stop is read before each task.
class Team {
public:
    Team(unsigned size, const std::atomic<bool>* stop) : stop_(stop) {
        for (unsigned t = 1; t < size; ++t) {
            threads_.emplace_back([this] { serve(); });
        }
    }
    ~Team() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            quit_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) {
            t.join();
        }
    }
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

    // False when stopped; an exception of a task is rethrown here once every
    // thread is out of the stage.
    bool run(std::size_t count, const std::function<void(std::size_t)>& task) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            task_ = &task;
            count_ = count;
            next_.store(0);
            failed_.store(false);
            open_ = true;
            ++round_;
        }
        wake_.notify_all();
        work();
        std::exception_ptr error;
        {
            std::unique_lock<std::mutex> hold(lock_);
            // A thread that wakes after this finds the stage closed: the
            // caller has taken every task there was.
            done_.wait(hold, [this] { return busy_ == 0; });
            open_ = false;
            error = std::exchange(error_, nullptr);
        }
        if (error) {
            std::rethrow_exception(error);
        }
        return !Stopped(stop_);
    }

private:
    void serve() {
        ReleaseCachesAtThreadExit();
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> hold(lock_);
        while (true) {
            wake_.wait(hold, [&] { return quit_ || round_ != seen; });
            if (quit_) {
                return;
            }
            seen = round_;
            if (!open_) {
                continue;
            }
            ++busy_;
            hold.unlock();
            work();
            hold.lock();
            if (--busy_ == 0) {
                done_.notify_all();
            }
        }
    }

    void work() {
        while (!failed_.load(std::memory_order_relaxed) && !Stopped(stop_)) {
            const std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
            if (i >= count_) {
                return;
            }
            try {
                (*task_)(i);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(lock_);
                if (!error_) {
                    error_ = std::current_exception();
                }
                failed_.store(true);
            }
        }
    }

    const std::atomic<bool>* stop_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> failed_{false};
    std::exception_ptr error_;
    std::uint64_t round_ = 0;
    unsigned busy_ = 0;
    bool open_ = false;
    bool quit_ = false;
    std::vector<std::thread> threads_;
};

// h with every cofactor of m below 2^h. By Hadamard a minor of order n - 1 is
// at most the product of the lengths of its rows, and leaving out a column
// only shortens a row: so the product of all row lengths but the shortest
// bounds every cofactor, and the same holds for the columns.
slong CofactorBoundBits(const TMatrix& m) {
    const std::size_t n = m.Rows;
    const auto boundSquared = [&m, n](bool byRows, Int& out) {
        std::vector<Int> lengths(n);
        Int v;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                fmpz_set_si(v.get(), byRows ? m.Grid[i][j] : m.Grid[j][i]);
                fmpz_addmul(lengths[i].get(), v.get(), v.get());
            }
        }
        std::size_t shortest = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (fmpz_cmp(lengths[i].get(), lengths[shortest].get()) < 0) {
                shortest = i;
            }
        }
        fmpz_one(out.get());
        for (std::size_t i = 0; i < n; ++i) {
            if (i != shortest) {
                fmpz_mul(out.get(), out.get(), lengths[i].get());
            }
        }
    };
    Int rows;
    Int cols;
    boundSquared(true, rows);
    boundSquared(false, cols);
    const fmpz* squared = fmpz_cmp(rows.get(), cols.get()) < 0 ? rows.get() : cols.get();
    // bound^2 < 2^bits, so bound < 2^ceil(bits / 2).
    return static_cast<slong>((fmpz_bits(squared) + 1) / 2);
}

// Primes whose product exceeds twice every cofactor, so that the symmetric
// remainder is the cofactor itself; none divides det, so A is invertible
// modulo each. The same primes every time for the same matrix.
std::vector<mp_limb_t> Primes(const TMatrix& m, const fmpz* det) {
    const slong bound = CofactorBoundBits(m);
    std::vector<mp_limb_t> primes;
    Int product;
    fmpz_one(product.get());
    mp_limb_t p = UWORD(1) << (PrimeBits - 1);
    // product >= 2^(bits - 1) > 2 * 2^bound once bits >= bound + 3.
    while (static_cast<slong>(fmpz_bits(product.get())) < bound + 3) {
        p = n_nextprime(p, 1);
        if (fmpz_fdiv_ui(det, p) != 0) {
            primes.push_back(p);
            fmpz_mul_ui(product.get(), product.get(), p);
        }
    }
    return primes;
}

// adj(A) mod p = det * A^-1 mod p.
std::unique_ptr<NmodMatrix> AdjugateModulo(const TMatrix& m, const fmpz* det, mp_limb_t p) {
    const slong n = m.Rows;
    NmodMatrix a(n, p);
    for (slong r = 0; r < n; ++r) {
        for (slong c = 0; c < n; ++c) {
            const std::int32_t v = m.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // p > 2^31 > |v|, so one addition of p makes a negative entry its remainder.
            a.set(r, c,
                  v >= 0 ? static_cast<mp_limb_t>(v)
                         : p - static_cast<mp_limb_t>(-static_cast<std::int64_t>(v)));
        }
    }
    auto adj = std::make_unique<NmodMatrix>(n, p);
    // p does not divide det, so A is invertible modulo p.
    nmod_mat_inv(adj->get(), a.get());
    nmod_mat_scalar_mul(adj->get(), adj->get(), fmpz_fdiv_ui(det, p));
    return adj;
}

// The denominators |det| / g of one row, for the few distinct g that occur.
class Denominators {
public:
    explicit Denominators(const fmpz* absDet) : absDet_(absDet) {}

    const std::string& of(const fmpz* g) {
        for (const auto& e : seen_) {
            if (fmpz_equal(e->g.get(), g)) {
                return e->text;
            }
        }
        auto e = std::make_unique<Entry>();
        fmpz_set(e->g.get(), g);
        Int q;
        fmpz_divexact(q.get(), absDet_, g);
        e->text = Text(q.get());
        seen_.push_back(std::move(e));
        return seen_.back()->text;
    }

private:
    struct Entry {
        Int g;
        std::string text;
    };
    const fmpz* absDet_;
    std::vector<std::unique_ptr<Entry>> seen_;
};

} // namespace

std::optional<std::vector<Fraction>> InverseGivenDet(const TMatrix& m, const std::string& detText,
                                                     const std::atomic<bool>* stop) {
    ReleaseCachesAtThreadExit();
    RequireSquare(m, "InverseGivenDet");
    const slong n = m.Rows;
    const auto rows = static_cast<std::size_t>(n);
    Int det;
    fmpz_set_str(det.get(), detText.c_str(), 10);
    if (fmpz_is_zero(det.get())) {
        return std::nullopt;
    }
    Team team(Workers(n), stop);
    const std::vector<mp_limb_t> primes = Primes(m, det.get());

    std::vector<std::unique_ptr<NmodMatrix>> residues(primes.size());
    if (!team.run(primes.size(),
                  [&](std::size_t k) { residues[k] = AdjugateModulo(m, det.get(), primes[k]); })) {
        return std::nullopt;
    }

    // adj(A) from its remainders, row by row; with det < 0 negated, so that
    // every fraction is adj_ij / |det| with a positive denominator. Beside
    // it the product of the row's nonzero entries modulo |det|: a prime
    // that divides both adj_ij and det divides the product of all of them
    // and det, so G = gcd(product mod |det|, |det|) holds every factor any
    // fraction can lose, and gcd(adj_ij, G) = gcd(adj_ij, det). G is mostly
    // 1, and then no entry needs a gcd of its own.
    IntMatrix adj(n, n);
    Int absDet;
    fmpz_abs(absDet.get(), det.get());
    const int sign = fmpz_sgn(det.get());
    std::vector<Int> rowProducts(rows);
    {
        const Comb comb(primes);
        if (!team.run(rows, [&](std::size_t i) {
                CombScratch scratch(comb);
                std::vector<mp_limb_t> remainders(primes.size());
                fmpz* product = rowProducts[i].get();
                fmpz_one(product);
                for (slong j = 0; j < n; ++j) {
                    for (std::size_t k = 0; k < primes.size(); ++k) {
                        remainders[k] = residues[k]->at(static_cast<slong>(i), j);
                    }
                    fmpz* x = adj.at(static_cast<slong>(i), j);
                    fmpz_multi_CRT_ui(x, remainders.data(), comb.get(), scratch.get(), 1);
                    if (sign < 0) {
                        fmpz_neg(x, x);
                    }
                    if (!fmpz_is_zero(x)) {
                        fmpz_mul(product, product, x);
                        fmpz_mod(product, product, absDet.get());
                    }
                }
            })) {
            return std::nullopt;
        }
    }
    residues.clear();
    Int shared;
    fmpz_one(shared.get());
    for (const Int& p : rowProducts) {
        fmpz_mul(shared.get(), shared.get(), p.get());
        fmpz_mod(shared.get(), shared.get(), absDet.get());
    }
    fmpz_gcd(shared.get(), shared.get(), absDet.get());
    const bool reduced = fmpz_is_one(shared.get());

    const std::string wholeDen = Text(absDet.get());
    std::vector<Fraction> out(rows * rows);
    if (!team.run(rows, [&](std::size_t i) {
            Denominators dens(absDet.get());
            Int g;
            Int num;
            for (slong j = 0; j < n; ++j) {
                const fmpz* x = adj.at(static_cast<slong>(i), j);
                Fraction& f = out[i * rows + static_cast<std::size_t>(j)];
                if (fmpz_is_zero(x)) {
                    f = Fraction{"0", "1"};
                    continue;
                }
                if (!reduced) {
                    fmpz_gcd(g.get(), x, shared.get());
                }
                if (reduced || fmpz_is_one(g.get())) {
                    f = Fraction{Text(x), wholeDen};
                } else {
                    fmpz_divexact(num.get(), x, g.get());
                    f = Fraction{Text(num.get()), dens.of(g.get())};
                }
            }
        })) {
        return std::nullopt;
    }
    return out;
}

} // namespace kv::detail
