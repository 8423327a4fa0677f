#ifndef KESTO_INDEX_IDX_H_
#define KESTO_INDEX_IDX_H_

// The index library: B-tree index files (layout in index/index_format.h) kept
// open in five numbered slots, 0 to 4, sharing one pool of eight node buffers.
// Every change is written to the file before IdxAdd or IdxDelete returns.
//
// Keys are 0-terminated byte strings of 1 to 99 bytes. A slot outside 0 to 4,
// a slot that is not open or a longer key is refused: the operation returns -1
// (IdxSetKey does nothing) and touches nothing. A failed file operation, or a
// file that turns out to be malformed, is fatal: the report of idx_fatal.h.
//
// After IdxOpen, IdxCreate, IdxAdd and IdxDelete the cursor is undefined; step
// with IdxNext/IdxPrev only after IdxFirst, IdxLast, IdxFind or IdxSeek.

#include <cstdint>

namespace kesto::index {

// Creates (or empties) the file, writes an empty index and leaves `slot` open
// on it. `duplicates` 1 allows several entries with equal keys. Returns 1.
int IdxCreate(const char* file_name, int duplicates, int slot);
// Opens an existing index file for reading and writing in `slot`. Returns 1.
int IdxOpen(const char* file_name, int duplicates, int slot);
// Writes what is pending, empties the slot's buffers, closes the file. Returns 1.
int IdxClose(int slot);

// Exact search. With duplicates on, the first equal entry in key order (the
// latest added). Returns its record number, or -1; the cursor stands on it.
int32_t IdxFind(const char* key, int slot);
// Positions on the first entry whose key is >= `key` and returns its record
// number. When there is none the cursor stands after the last entry and the
// result is `record`, or when that is -1 the slot's previous result.
int32_t IdxSeek(const char* key, int32_t record, int slot);
// Inserts the pair; 1, or -1 when duplicates are off and the key is present.
int IdxAdd(const char* key, int32_t record, int slot);
// Removes one entry: with duplicates on the first with this key and number,
// else the one with this key. 1, or -1 when there is none.
int IdxDelete(const char* key, int32_t record, int slot);

// First / last entry in key order; -1 on an empty index.
int32_t IdxFirst(int slot);
int32_t IdxLast(int slot);
// The entry after / before the cursor; -1 when there is none, the cursor then
// standing after the last / before the first entry.
int32_t IdxNext(int slot);
int32_t IdxPrev(int slot);

// Loads key and number into the slot's key record; touches no file or cursor.
void IdxSetKey(const char* key, int32_t record, int slot);
// IdxDelete's search without the deletion: record number or -1; the cursor
// stands on the entry found.
int32_t IdxFindEntry(const char* key, int32_t record, int slot);

// IdxFindEntry by one descent instead of a walk through the equal keys: it
// orders equal keys by descending record number, the order they stand in
// when records are added with growing numbers (every index of the log).
// There its result and cursor are IdxFindEntry's. Where the descent does not
// meet the entry (absent, or equal keys in another order) it falls back to
// IdxFindEntry's walk, so an entry with this key and number is always found.
int32_t IdxFindExact(const char* key, int32_t record, int slot);

// The key text of the slot's key record (the entry last found), for tools that
// print keys; "" for a slot that is not open.
const char* IdxCurrentKey(int slot);
// The record number of that entry; -1 for a slot that is not open.
int32_t IdxCurrentRecord(int slot);

// Closes every slot without writing anything and empties the pool. Only for
// tests and fuzzing, after a fatal report that did not end the process.
void IdxAbandonAll();

}  // namespace kesto::index

#endif  // KESTO_INDEX_IDX_H_
