#pragma once
// The programs list whole data files: a list of 100,000 materials makes a hundred megabytes of
// small texts on the heap, and the system clears and maps every 4 KiB page of it one by one as
// it is first used. PrepareHeap, called once at the start of a program, gives the heap room
// that the system backs with huge pages (2 MiB each) where it offers them, and keeps freed
// memory for the next list instead of handing it back.

namespace platform {

// Safe to call more than once (only the first call acts) and a no-op where the C library's
// allocator is not the one it knows (sanitizer builds, other systems).
void PrepareHeap();
// PrepareHeap once the application's event loop runs: what the start and the first window
// use stays in ordinary pages (a huge page is in memory whole once any byte of it is used).
void PrepareHeapOnceStarted();

} // namespace platform
