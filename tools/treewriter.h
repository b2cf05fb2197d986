// treewriter.h - qvtree's lines, written on a thread of their own while the walk goes on.
//
//   TreeWriter::Line     room for the next line, its text ending in '\n'
//   TreeWriter::Finish   writes what is left and waits until all is written
//
// Each line goes to the console through its control-character filter (ConsoleWrite) and to
// the tree file with CR LF in place of its final '\n', exactly as if both were written at once;
// the walk only gathers the lines, in blocks that a second thread writes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/toolshared.h"

class TreeWriter {
 public:
  explicit TreeWriter(OUTPUTFILE *pOut);
  ~TreeWriter();  // finishes
  TreeWriter(const TreeWriter &) = delete;
  TreeWriter &operator=(const TreeWriter &) = delete;

  // The block the next line is appended to: append its text, then call EndLine.
  std::string &Text() { return Filling_.Text; }
  // Ends the line appended last with '\n'; a full block goes to the writer.
  void EndLine();
  // Writes what is left to the console and the file and waits for the writer; afterwards
  // nothing is written through this object.
  void Finish();

 private:
  struct Block {
    std::string Text;                // lines, each ending in '\n'
    std::vector<std::uint32_t> Ends;  // just past each line's '\n'
  };
  void Hand();        // gives the full block to the writer, waiting while it holds another
  void Write(const Block &B);
  void Run();

  OUTPUTFILE *pOut_;
  Block Filling_;     // the walk's
  Block Writing_;     // the writer's
  std::string FileText_;  // the writer's scratch: a block with CR LF ends
  std::mutex Lock_;
  std::condition_variable Changed_;
  bool Waiting_ = false;   // Writing_ holds a block not yet written
  bool Ending_ = false;
  bool Threaded_ = false;  // the writer thread runs (else lines are written as they come)
  std::thread Writer_;
};
