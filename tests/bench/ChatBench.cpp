// The chat panel shown over a headless client: 10,000 room lines and
// challenges drawn as they arrive, against one text field set and measured
// as many times; and a 2,000-row player list reply merged and drawn,
// against parsing that reply alone. The ratios say what the bubbles and the
// list cost on top of the text and the parse they cannot do without. Each
// run also checks that the pane, its challenges and the histories stay
// within twelve.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "api/APIPackage.h"
#include "fuzz/screens/ClientLoop.h"
#include "screens/social/ChatEvents.h"
#include "screens/social/VHChat.h"

namespace {

constexpr int kLines = 10000;
constexpr int kRows = 2000;

struct ShownChat {
    vh::fuzz::ClientLoop run;
    vh::fuzz::SharedClient client{run, {}, vh::fuzz::SharedClient::kBenchStage};
    std::shared_ptr<vh::VHChat> chat;
    ShownChat() {
        client.begin();
        client.app->setActualListener(client.app->transitionTo(std::nullopt, "VHLogin"));
        client.app->showChat();
        chat = std::dynamic_pointer_cast<vh::VHChat>(client.app->globalVHChat);
    }
};

ShownChat& shown() {
    static ShownChat c;
    return c;
}

// Every tenth line a challenge, the others room lines of a few speakers.
const std::vector<vh::APIPackage>& lines() {
    static const std::vector<vh::APIPackage> all = [] {
        std::vector<vh::APIPackage> out;
        for (int i = 0; i < kLines; ++i) {
            const std::string n = std::to_string(i);
            if (i % 10 == 0) {
                std::string id = "0123456789abcdef0123456789";
                id.append(n);
                id.resize(32, 'a');
                out.emplace_back(
                    "exec,cityroom.challengereceived,0,0,\"nick=Bob&level=7&duelid=" + id + "&\"");
            } else {
                out.emplace_back("exec,cityroom.playersaid,0,0,\"nick=Player" +
                                 std::to_string(i % 7) + "&text=Line " + n +
                                 " of the evening's talk about decks&\"");
            }
        }
        return out;
    }();
    return all;
}

const std::string& listReply() {
    static const std::string text = [] {
        std::string t = "col,cityroom.getcityroomplayers,0,0,0,0," + std::to_string(kRows) + "@@@";
        for (int i = 0; i < kRows; ++i) {
            std::string nick = i % 20 == 0 ? "TRAIN" : "Player";
            nick.append(std::to_string(i));
            std::string kingdom;
            if (i % 3 == 0) kingdom.append("K").append(std::to_string(i % 40));
            t.append("0,0,0,0,0,0,\"").append(nick).append("\",\"x\",\"x\",\"");
            t.append(std::to_string(i % 50)).append("\",\"x\",\"").append(kingdom);
            t.append("\",\"").append(std::to_string(1 + i % 8)).append("\"@@@");
        }
        return t;
    }();
    return text;
}

void BM_TenThousandLinesIntoTheShownPanel(benchmark::State& state) {
    auto& c = shown();
    if (!c.chat) {
        state.SkipWithError("no chat panel");
        return;
    }
    for (auto _ : state) {
        for (const auto& line : lines()) c.chat->dataReceived(line);
    }
    if (c.chat->msgs.size() > vh::VHChat::maxMsgCnt ||
        c.chat->duelMaps.size() > c.chat->msgs.size() ||
        c.chat->model.chatMsgs.size() > vh::VHChat::maxMsgCnt) {
        state.SkipWithError("the pane or a history grew past twelve");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TenThousandLinesIntoTheShownPanel)->Unit(benchmark::kMillisecond);

void BM_TenThousandTextsIntoOneField(benchmark::State& state) {
    auto& c = shown();
    auto& app = *c.client.app;
    auto label = app.kit().label(app.littleFormat);
    label->setWordWrap(true);
    label->setBoxSize(260, 0);
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) {
            label->setText("<Player3>: Line " + std::to_string(i) +
                           " of the evening's talk about decks");
            benchmark::DoNotOptimize(label->textHeight());
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TenThousandTextsIntoOneField)->Unit(benchmark::kMillisecond);

void BM_TwoThousandRowListIntoTheShownPanel(benchmark::State& state) {
    auto& c = shown();
    if (!c.chat) {
        state.SkipWithError("no chat panel");
        return;
    }
    const vh::APIPackage reply(listReply());
    for (auto _ : state) {
        c.chat->model.list.clear();
        c.chat->dataReceived(reply);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TwoThousandRowListIntoTheShownPanel)->Unit(benchmark::kMillisecond);

void BM_ParseTheTwoThousandRowReply(benchmark::State& state) {
    for (auto _ : state) {
        const vh::APIPackage reply(listReply());
        benchmark::DoNotOptimize(vh::social::readChatEvent(reply));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ParseTheTwoThousandRowReply)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
