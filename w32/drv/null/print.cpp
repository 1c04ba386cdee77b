// Headless printers: queues and chooser answers set by the test, jobs kept in memory.
#include <deque>
#include <mutex>

#include "drv/null/null_print.h"

namespace {

std::mutex g_lock;  // submit runs on the printer DC's worker thread
std::vector<NullQueue> g_queues;
std::vector<NullPrintJob> g_jobs;
bool g_fail_submit = false;
// Fixed and computed answers share this queue as functions, oldest at the front.
std::deque<std::function<int(const std::vector<std::string>&)>> g_answers;
std::vector<std::vector<std::string>> g_choosers;

std::vector<std::string> null_queues() {
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<std::string> names;
  for (const NullQueue& q : g_queues) names.push_back(q.name);
  return names;
}

// The first queue of that name wins. For an unknown name *paper is left untouched.
bool null_queue_paper(const char* queue, DrvPaper* paper) {
  std::lock_guard<std::mutex> hold(g_lock);
  for (const NullQueue& q : g_queues) {
    if (q.name == queue) {
      *paper = q.paper;
      return true;
    }
  }
  return false;
}

// Refuses the page, and keeps no job, when failure is switched on or the queue is not in the
// current list.
bool null_submit(const char* queue, const char* title, const DrvPage* page) {
  std::lock_guard<std::mutex> hold(g_lock);
  bool known = false;
  for (const NullQueue& q : g_queues) known = known || q.name == queue;
  if (g_fail_submit || !known) return false;
  NullPrintJob job;
  job.queue = queue;
  job.title = title;
  job.paper = page->paper;
  // The rows are copied, so the job does not depend on the page's buffer afterwards. They are
  // packed without the stride's padding, as NullPrintJob::Pixel expects: with width 3 and stride
  // 4, row 1 is read from index 4 and stored from index 3.
  for (int y = 0; y < page->paper.printable_height; y++) {
    const uint32_t* row = page->pixels + (size_t)y * page->stride;
    job.pixels.insert(job.pixels.end(), row, row + page->paper.printable_width);
  }
  g_jobs.push_back(std::move(job));
  return true;
}

int null_scripted_choice(const std::vector<std::string>& entries) {
  std::function<int(const std::vector<std::string>&)> answer;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    // Recorded before looking for an answer, so choosers without a script are listed too; -2 then
    // asks for the layer's own chooser.
    g_choosers.push_back(entries);
    if (g_answers.empty()) return -2;
    answer = g_answers.front();
    g_answers.pop_front();
  }
  // Called after the lock is released, so the answer may itself use the null_print functions,
  // which take the same non-recursive mutex.
  return answer(entries);
}

}  // namespace

extern constexpr DrvPrint null_print = [] {
  DrvPrint t{};
  t.queues = null_queues;
  t.paper = null_queue_paper;
  t.submit = null_submit;
  t.scripted_choice = null_scripted_choice;
  t.submit_on_caller = false;
  return t;
}();

// Replaces the whole list. Jobs already accepted hold their own queue name and paper, so they do
// not change.
void null_print_set_queues(const std::vector<NullQueue>& queues) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_queues = queues;
}

// The margin comes off both sides: width 2480 with margin 100 leaves 2280 printable pixels
// starting at x 100.
DrvPaper null_paper(int dpi, int width, int height, int margin) {
  DrvPaper paper;
  paper.dpi_x = paper.dpi_y = dpi;
  paper.width = width;
  paper.height = height;
  paper.printable_x = paper.printable_y = margin;
  paper.printable_width = width - 2 * margin;
  paper.printable_height = height - 2 * margin;
  return paper;
}

std::vector<NullPrintJob> null_print_jobs() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_jobs;
}

// Stays in force until called again with false; it is not used up by one submit.
void null_print_fail_submit(bool fail) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_fail_submit = fail;
}

void null_print_choose(int entry) {
  // A capturing lambda cannot convert to int, so this reaches the std::function overload and does
  // not call itself.
  null_print_choose([entry](const std::vector<std::string>&) { return entry; });
}

void null_print_choose(std::function<int(const std::vector<std::string>&)> answer) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_answers.push_back(std::move(answer));
}

std::vector<std::vector<std::string>> null_print_choosers() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_choosers;
}
