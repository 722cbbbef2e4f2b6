#pragma once

#include "platform/store/StoreFile.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Ints, floats and strings under case-sensitive keys. Writes stay in memory until save(), which writes the
// keys whose value moved since the file was read or last saved to one SQLite file, in one transaction: rows
// this run never changed (another runner's progress, a row skipped at load) stay as they are. A read of a
// missing key, or of a key stored with another kind, returns the caller's default; a write of another kind
// replaces the key.
class KeyValueStore {
public:
    // key, kind ("int", "float", "string"), value as text (floats in their shortest exact form)
    using Visitor = std::function<void(std::string_view key, std::string_view kind, std::string_view value)>;

    int getInt(std::string_view key, int def = 0) const;
    void setInt(std::string_view key, int v);
    float getFloat(std::string_view key, float def = 0.f) const;
    void setFloat(std::string_view key, float v);
    std::string getString(std::string_view key, std::string_view def = "") const;
    void setString(std::string_view key, std::string_view v);
    bool hasKey(std::string_view key) const;
    // Adds one to an int key (counting from `def` when it holds no int) and stops at the largest int.
    int increment(std::string_view key, int def = 0);
    // Adds `delta` to an int key (counting from `def` when it holds no int), stopping at the smallest and the
    // largest int rather than wrapping; returns the new value.
    int add(std::string_view key, int delta, int def = 0);

    // Replaces the values in memory with the file's. A missing file starts empty and is created by the first
    // save; a file that is not a store is moved aside (.corrupt, .corrupt.1, ...) and returns false.
    bool open(std::filesystem::path file);
    // False with a logged reason when the file cannot be written; memory keeps every value either way.
    // A store that was never opened has nowhere to write and returns true; one with nothing changed writes
    // nothing.
    bool save();
    // Ends the file's write connection, folding its log into the file; the values and the path stay.
    void close() { writer_.close(); }
    // Why the last save failed; empty when it wrote the file (or had nowhere to write).
    const std::string& saveError() const { return saveError_; }
    const std::filesystem::path& path() const { return path_; }

    // Every entry in key order, for state dumps.
    void forEach(const Visitor& visit) const;
    std::size_t size() const { return entries_.size(); }
    // Grows with every write, open and reset: a reader that keeps it can skip reading again while it stands.
    std::uint64_t revision() const { return revision_; }
    // Forgets every value and the file (tests); nothing on disk changes.
    void reset();

private:
    template <class T> T read(std::string_view key, T def) const;
    template <class T> void write(std::string_view key, T v);

    std::vector<storefile::StoreChange> changes();

    StoreEntries entries_;
    StoreEntries saved_; // what the file holds of this run's keys: read at open, written by each save
    std::filesystem::path path_;
    StoreLoad load_ = StoreLoad::Fresh; // Stuck or Locked: the file is still there and never written over
    std::uint64_t revision_ = 0;
    std::uint64_t savedRevision_ = 0;
    std::string saveError_;
    storefile::Writer writer_;
};

std::string_view kindName(const StoreValue& value);
std::string valueText(const StoreValue& value);

} // namespace eng
