// The screen targets' libFuzzer defaults, put before the command line's own
// flags: libFuzzer takes the last of a flag given twice, so a flag given by
// hand still has the last word.
//
// The entropic schedule stays: it gives more mutations to inputs that reach
// what few others reach, which is how a screen input gets past its first
// replies. What it costs here is its list of rare features, which holds
// every feature seen fewer times than a threshold (255 by default) and is
// searched for each feature an input touches that is no more frequent than
// the most frequent rare one. A screen input touches tens of thousands of
// features, nearly all of them rare while the seeds run and many seen only a
// few hundred times in a young corpus, so the list grew to thousands and its
// searches took a quarter to a half of a run. With no threshold the list
// holds the 100 rarest features (libFuzzer's own count), which are what the
// schedule weighs, and stays that short: with the seeds of the stand-in's
// scenarios the seed runs went two to four times as fast.
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static char threshold[] = "-entropic_feature_frequency_threshold=0";
    static std::vector<char*> args;
    if (*argc < 1) return 0;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, threshold);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}
